#pragma once
// The stored wrapper of a map: parallel arrays "Keys" and "Values", the i-th value belonging to
// the i-th key. Maps of observable values store each property's current value.

#include "engine/rx/ReactiveProperty.h"

#include <fmt/format.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace game {

template <typename TKey, typename TValue>
struct SerializableDictionary {
    SerializableDictionary() = default;
    explicit SerializableDictionary(const std::map<TKey, TValue>& map) {
        for (const auto& [key, value] : map) {
            Keys.push_back(key);
            Values.push_back(value);
        }
    }
    explicit SerializableDictionary(const std::map<TKey, std::shared_ptr<engine::rx::ReactiveProperty<TValue>>>& map) {
        for (const auto& [key, value] : map) {
            Keys.push_back(key);
            Values.push_back(value ? value->Value() : TValue{});
        }
    }

    // A repeated key takes its last value; fewer values than keys is a read failure.
    std::map<TKey, TValue> ToDictionary() const {
        CheckSizes();
        std::map<TKey, TValue> map;
        for (std::size_t i = 0; i < Keys.size(); ++i) map[Keys[i]] = Values[i];
        return map;
    }
    std::map<TKey, std::shared_ptr<engine::rx::ReactiveProperty<TValue>>> ToReactiveDictionary() const {
        CheckSizes();
        std::map<TKey, std::shared_ptr<engine::rx::ReactiveProperty<TValue>>> map;
        for (std::size_t i = 0; i < Keys.size(); ++i)
            map[Keys[i]] = std::make_shared<engine::rx::ReactiveProperty<TValue>>(Values[i]);
        return map;
    }

    std::vector<TKey> Keys;
    std::vector<TValue> Values;

private:
    void CheckSizes() const {
        if (Values.size() < Keys.size())
            throw std::runtime_error(fmt::format("{} keys but only {} values", Keys.size(), Values.size()));
    }
};

}  // namespace game
