#pragma once
// The stored wrapper of a list: one member "Items". The profile's level list is written
// through it.

#include <utility>
#include <vector>

namespace game {

template <typename T>
struct SerializableList {
    SerializableList() = default;
    explicit SerializableList(std::vector<T> items) : Items(std::move(items)) {}

    std::vector<T> Items;
};

}  // namespace game
