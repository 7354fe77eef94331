#pragma once
// Strict reading of designer records (configuration and settings assets) from JSON.
// A record lists its fields once, in a free function found next to the type:
//
//   namespace game {
//   void ReadFields(engine::RecordReader& r, HeroConfig& c) {
//       r.Field("Acceleration", c.Acceleration);          // float: any JSON number
//       r.Field("MowerBackpackCapacity", c.MowerBackpackCapacity);  // int: a JSON integer
//       r.Field("FarmerBackpackSize", c.FarmerBackpackSize);  // std::map<EGoods, glm::ivec2>
//       r.Field("FarmerBackpackGoodsOrder", c.FarmerBackpackGoodsOrder);  // std::vector<EGoods>
//       r.Optional("FarmerGoodsVolume", c.FarmerGoodsVolume);  // absent: keeps what c holds
//   }
//   }
//
//   engine::RecordErrors errors;
//   game::HeroConfig hero;
//   if (!engine::ReadRecord(json, hero, "assets/config/hero.json", errors)) ... errors.Joined()
//
// Rules, checked for every record, nested ones included:
// - a field read with Field() must be present; Optional() leaves the value as it is when absent;
// - a field of the wrong JSON type is an error; so is a field of the object that the record's
//   ReadFields never asked for (a misspelt or stale name);
// - every error names the file and the field's path ("Upgrades.SawCount.Levels[2].Price"), and
//   reading goes on, so one load lists every problem. The value of a field in error is left as
//   it was (a nested record keeps the fields it could read); callers treat a failed read as
//   unusable.
//
// Value forms:
// - bool: true/false. Integers (int, int64_t, ...): a JSON integer in the type's range (3.0 is
//   refused). float/double: any JSON number. std::string: a JSON string.
// - Enumerations with an EnumNames table (engine/text/EnumNames.h): the member's name, "Hay".
// - glm vectors (vec2/3/4, ivec2/3/4): an array of exactly N numbers, [x, y, z]; colours are
//   glm::vec4 RGBA floats, [r, g, b, a].
// - std::vector<T>: a JSON array of T. std::map<K, V>: a JSON object whose keys are K's text
//   (a string, an enum name, or an integer's digits), values V.
// - Nested records: any type with a ReadFields(RecordReader&, T&) found by ADL; a JSON object.
// - Other leaf types: give them `bool ReadJson(const nlohmann::json& j, T& out, std::string& error)`
//   found by ADL (false with `error` saying what was wrong, e.g. "expected a scene name").
// Rules that types cannot say (a list must not be empty, a name must exist) go through
// r.Fail("Islands", "must not be empty") inside ReadFields.
//
// Declare ReadFields (and ReadJson) in the same namespace as the type and in its header, before
// any code reads the type: whether a type is a record is decided where it is first read.
// Records holding non-copyable members (an event Subject) work: fields are read in place.

#include "engine/serial/RecordErrors.h"
#include "engine/text/EnumNames.h"

#include <fmt/format.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

class RecordReader;

// The JSON kind of a value as a designer would say it: "a string", "an integer", "null", ...
std::string_view JsonKindName(const nlohmann::json& value);

namespace detail {

template <typename T>
concept HasReadFields = requires(RecordReader& r, T& t) {
    ReadFields(r, t);
};

template <typename T>
concept HasReadJson = requires(const nlohmann::json& j, T& t, std::string& e) {
    { ReadJson(j, t, e) } -> std::convertible_to<bool>;
};

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename T>
struct IsMap : std::false_type {};
template <typename K, typename V, typename C, typename A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <typename K, typename V, typename H, typename E, typename A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};

template <typename T>
struct IsGlmVec : std::false_type {};
template <glm::length_t L, typename T, glm::qualifier Q>
struct IsGlmVec<glm::vec<L, T, Q>> : std::true_type {};

// "None, Hay, Egg" for an error line.
template <NamedEnum E>
std::string EnumNameList() {
    std::string out;
    for (const auto& entry : EnumNames<E>::Entries) {
        if (!out.empty()) out += ", ";
        out += entry.name;
    }
    return out;
}

// Data names a member by its name only (numbers would silently change meaning if the
// enumeration were renumbered).
template <NamedEnum E>
bool FindEnumByName(std::string_view text, E& out) {
    for (const auto& entry : EnumNames<E>::Entries) {
        if (entry.name == text) {
            out = entry.value;
            return true;
        }
    }
    return false;
}

bool ReadNumber(const nlohmann::json& j, double& out, std::string& error);
bool ReadInteger(const nlohmann::json& j, std::int64_t min, std::uint64_t max, std::int64_t& out, std::string& error);

}  // namespace detail

class RecordReader {
public:
    // Reads the fields of `object` (which should be a JSON object) from `file`. `path` is the
    // record's own place in the file, prefixed to its fields' names in errors.
    RecordReader(const nlohmann::json& object, std::string_view file, RecordErrors& errors, std::string path = {});

    // A field that must be present.
    template <typename T>
    void Field(std::string_view name, T& out) {
        ReadField(name, out, true);
    }
    // A field that may be absent; `out` keeps its value then.
    template <typename T>
    void Optional(std::string_view name, T& out) {
        ReadField(name, out, false);
    }

    // Whether the object has the field (for records whose fields depend on one another).
    bool Has(std::string_view name) const;
    // The raw JSON of a field (marks it read), or nullptr when absent.
    const nlohmann::json* Raw(std::string_view name);

    // Reports a data error on a field of this record (empty name: the record itself).
    void Fail(std::string_view field, std::string_view message);

    // Off: fields nobody reads are not errors (for loose formats such as saves).
    void SetRejectUnknown(bool reject) { _rejectUnknown = reject; }
    // On: every field is optional and unknown fields are ignored, in nested records too, so a
    // partial object updates only the fields it names (balance values imported by hand).
    void SetLoose(bool loose) {
        _loose = loose;
        _rejectUnknown = !loose;
    }
    // Reports the fields that were never read; ReadRecord and nested records call it for you.
    void Finish();

    std::string_view File() const { return _file; }
    const std::string& Path() const { return _path; }
    const nlohmann::json& Json() const { return _object; }
    RecordErrors& Errors() { return _errors; }
    // True while no error was added through this reader (or any nested one).
    bool Ok() const { return _errors.Count() == _errorsAtStart; }

    // Reads one value at `path` (a field path used in errors), following the value forms above.
    // Public so that custom ReadJson helpers and tests can reuse it.
    template <typename T>
    bool ReadValue(const nlohmann::json& j, T& out, const std::string& path);

private:
    template <typename T>
    void ReadField(std::string_view name, T& out, bool required);
    std::string FieldPath(std::string_view name) const;
    void MarkRead(std::string_view name);

    const nlohmann::json& _object;
    std::string _file;
    RecordErrors& _errors;
    std::string _path;
    std::vector<std::string> _read;
    size_t _errorsAtStart;
    bool _rejectUnknown = true;
    bool _loose = false;
    bool _isObject;
};

// Reads a whole record; true when there was no error. Errors are added to `errors` (not logged:
// the caller decides whether bad data stops the game or falls back).
template <typename T>
bool ReadRecord(const nlohmann::json& json, T& out, std::string_view file, RecordErrors& errors) {
    const size_t before = errors.Count();
    RecordReader reader(json, file, errors);
    if (json.is_object()) {
        ReadFields(reader, out);
        reader.Finish();
    }
    return errors.Count() == before;
}

// ---- implementation ----

template <typename T>
void RecordReader::ReadField(std::string_view name, T& out, bool required) {
    if (!_isObject) return;  // already reported once by the constructor
    MarkRead(name);
    auto it = _object.find(name);
    if (it == _object.end()) {
        if (required && !_loose) _errors.Add(_file, FieldPath(name), "missing required field");
        return;
    }
    ReadValue(*it, out, FieldPath(name));
}

template <typename T>
bool RecordReader::ReadValue(const nlohmann::json& j, T& out, const std::string& path) {
    std::string error;
    if constexpr (detail::HasReadFields<T>) {
        if (!j.is_object()) {
            _errors.Add(_file, path, fmt::format("expected an object, got {}", JsonKindName(j)));
            return false;
        }
        const size_t before = _errors.Count();
        RecordReader nested(j, _file, _errors, path);
        if (_loose) nested.SetLoose(true);
        ReadFields(nested, out);
        nested.Finish();
        return _errors.Count() == before;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) {
            _errors.Add(_file, path, fmt::format("expected true or false, got {}", JsonKindName(j)));
            return false;
        }
        out = j.get<bool>();
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        std::int64_t value = 0;
        if (!detail::ReadInteger(j, static_cast<std::int64_t>(std::numeric_limits<T>::min()),
                                 static_cast<std::uint64_t>(std::numeric_limits<T>::max()), value, error)) {
            _errors.Add(_file, path, error);
            return false;
        }
        if constexpr (std::is_unsigned_v<T>)
            out = j.is_number_unsigned() ? static_cast<T>(j.get<std::uint64_t>()) : static_cast<T>(value);
        else
            out = static_cast<T>(value);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        double value = 0;
        if (!detail::ReadNumber(j, value, error)) {
            _errors.Add(_file, path, error);
            return false;
        }
        if (std::fabs(value) > static_cast<double>(std::numeric_limits<T>::max())) {
            _errors.Add(_file, path, fmt::format("{} is out of range", j.dump()));
            return false;
        }
        out = static_cast<T>(value);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) {
            _errors.Add(_file, path, fmt::format("expected a string, got {}", JsonKindName(j)));
            return false;
        }
        out = j.get<std::string>();
        return true;
    } else if constexpr (NamedEnum<T>) {
        if (!j.is_string()) {
            _errors.Add(_file, path,
                        fmt::format("expected a name (one of {}), got {}", detail::EnumNameList<T>(), JsonKindName(j)));
            return false;
        }
        const auto& text = j.get_ref<const std::string&>();
        T value{};
        if (!detail::FindEnumByName(text, value)) {
            _errors.Add(_file, path,
                        fmt::format("'{}' is not a known name (one of {})", text, detail::EnumNameList<T>()));
            return false;
        }
        out = value;
        return true;
    } else if constexpr (detail::IsGlmVec<T>::value) {
        constexpr int n = T::length();
        if (!j.is_array() || j.size() != static_cast<size_t>(n)) {
            _errors.Add(
                _file, path,
                fmt::format("expected an array of {} numbers, got {}", n,
                            j.is_array() ? fmt::format("{} elements", j.size()) : std::string(JsonKindName(j))));
            return false;
        }
        T value = out;
        bool ok = true;
        for (int i = 0; i < n; ++i)
            ok = ReadValue(j[static_cast<size_t>(i)], value[i], fmt::format("{}[{}]", path, i)) && ok;
        if (ok) out = value;
        return ok;
    } else if constexpr (detail::IsVector<T>::value) {
        if (!j.is_array()) {
            _errors.Add(_file, path, fmt::format("expected an array, got {}", JsonKindName(j)));
            return false;
        }
        T values;
        values.reserve(j.size());
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            typename T::value_type item{};  // not values.back(): std::vector<bool> has no bool&
            ok = ReadValue(j[i], item, fmt::format("{}[{}]", path, i)) && ok;
            values.push_back(std::move(item));
        }
        if (ok) out = std::move(values);
        return ok;
    } else if constexpr (detail::IsMap<T>::value) {
        using K = typename T::key_type;
        using V = typename T::mapped_type;
        if (!j.is_object()) {
            _errors.Add(_file, path, fmt::format("expected an object, got {}", JsonKindName(j)));
            return false;
        }
        T values;
        bool ok = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& keyText = it.key();
            const std::string itemPath = fmt::format("{}.{}", path, keyText);
            K key{};
            if constexpr (std::is_same_v<K, std::string>) {
                key = keyText;
            } else if constexpr (NamedEnum<K>) {
                if (!detail::FindEnumByName(keyText, key)) {
                    _errors.Add(
                        _file, itemPath,
                        fmt::format("'{}' is not a known name (one of {})", keyText, detail::EnumNameList<K>()));
                    ok = false;
                    continue;
                }
            } else if constexpr (std::is_integral_v<K>) {
                if (!ReadValue(nlohmann::json::parse(keyText, nullptr, false), key, itemPath)) {
                    ok = false;
                    continue;
                }
            } else {
                static_assert(std::is_same_v<K, std::string>, "map keys must be strings, named enums or integers");
            }
            V value{};
            if (!ReadValue(it.value(), value, itemPath)) {
                ok = false;
                continue;
            }
            values.insert_or_assign(std::move(key), std::move(value));
        }
        if (ok) out = std::move(values);
        return ok;
    } else if constexpr (detail::HasReadJson<T>) {
        if (!ReadJson(j, out, error)) {
            _errors.Add(_file, path, error.empty() ? std::string("invalid value") : error);
            return false;
        }
        return true;
    } else {
        static_assert(detail::HasReadFields<T>,
                      "no JSON form for this type: give it ReadFields(RecordReader&, T&) or "
                      "ReadJson(const nlohmann::json&, T&, std::string&)");
        return false;
    }
}

}  // namespace engine
