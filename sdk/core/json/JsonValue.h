#pragma once
// One node of the SDK's JSON object tree: what the SDK's reader gives and its writer takes
// (event properties, deep-link parameters, log dictionaries). Objects keep insertion order, so
// written dictionaries read in the order their entries were added.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace sdk {

class JsonValue;
using JsonArray = std::vector<JsonValue>;

// Text -> value in insertion order; setting an existing key replaces its value in place.
class JsonObject {
public:
    using Entry = std::pair<std::string, JsonValue>;

    JsonObject() = default;
    JsonObject(std::initializer_list<Entry> entries);

    void Set(std::string key, JsonValue value);
    const JsonValue* Find(std::string_view key) const;
    JsonValue* Find(std::string_view key);
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    bool Remove(std::string_view key);
    // Defined after JsonValue: an entry needs the complete value type.
    void Clear();
    void SortByKey();

    std::size_t Size() const;
    bool Empty() const;
    std::vector<Entry>::const_iterator begin() const;
    std::vector<Entry>::const_iterator end() const;

    friend bool operator==(const JsonObject&, const JsonObject&);

private:
    std::vector<Entry> _entries;
};

class JsonValue {
public:
    using Storage = std::variant<std::monostate, bool, char, std::int32_t, std::int64_t, std::uint64_t, float, double,
                                 std::string, JsonArray, JsonObject>;

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool value) : _value(value) {}
    JsonValue(char value) : _value(value) {}
    // Every integer type lands in the narrowest of int32, int64 and uint64 that holds its range.
    template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>) JsonValue(I value) {
        if constexpr (std::is_signed_v<I> && sizeof(I) <= 4)
            _value = static_cast<std::int32_t>(value);
        else if constexpr (std::is_signed_v<I> || sizeof(I) <= 4)
            _value = static_cast<std::int64_t>(value);
        else
            _value = static_cast<std::uint64_t>(value);
    }
    JsonValue(float value) : _value(value) {}
    JsonValue(double value) : _value(value) {}
    JsonValue(const char* value) : _value(std::string(value)) {}
    JsonValue(std::string_view value) : _value(std::string(value)) {}
    JsonValue(std::string value) : _value(std::move(value)) {}
    JsonValue(JsonArray value) : _value(std::move(value)) {}
    JsonValue(JsonObject value) : _value(std::move(value)) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(_value); }
    template <typename T>
    bool Is() const {
        return std::holds_alternative<T>(_value);
    }
    // Null when the node holds another kind.
    template <typename T>
    const T* As() const {
        return std::get_if<T>(&_value);
    }
    template <typename T>
    T* As() {
        return std::get_if<T>(&_value);
    }

    const Storage& Raw() const { return _value; }

    friend bool operator==(const JsonValue& a, const JsonValue& b) { return a._value == b._value; }

private:
    Storage _value;
};

inline void JsonObject::Clear() {
    _entries.clear();
}
inline std::size_t JsonObject::Size() const {
    return _entries.size();
}
inline bool JsonObject::Empty() const {
    return _entries.empty();
}
inline std::vector<JsonObject::Entry>::const_iterator JsonObject::begin() const {
    return _entries.begin();
}
inline std::vector<JsonObject::Entry>::const_iterator JsonObject::end() const {
    return _entries.end();
}

}  // namespace sdk
