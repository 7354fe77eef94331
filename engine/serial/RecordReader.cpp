/*
 * Checks number kinds and ranges, builds field paths, and tracks which fields of a JSON object
 * were asked for. Each lookup adds the name to _read, even when the field is absent. Finish then
 * compares the object's keys with that list, so it must run after all fields have been read.
 * Errors go to a shared RecordErrors and reading continues; the object and the error list are held
 * by reference and must outlive the reader.
 */
#include "engine/serial/RecordReader.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::string_view JsonKindName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        // The kind follows how the number was written: 3.0 lands here, so an int field reports
        // "expected an integer, got a number with a fraction".
        case nlohmann::json::value_t::number_float:
            return "a number with a fraction";
        case nlohmann::json::value_t::binary:
            return "binary data";
        case nlohmann::json::value_t::discarded:
            return "invalid JSON";
    }
    return "an unknown value";
}

namespace detail {

bool ReadNumber(const nlohmann::json& j, double& out, std::string& error) {
    if (!j.is_number()) {
        error = fmt::format("expected a number, got {}", JsonKindName(j));
        return false;
    }
    out = j.get<double>();
    return true;
}

bool ReadInteger(const nlohmann::json& j, std::int64_t min, std::uint64_t max, std::int64_t& out, std::string& error) {
    // Must come before the signed test, because is_number_integer is also true for unsigned values
    // and a signed read would wrap the largest ones.
    if (j.is_number_unsigned()) {
        const std::uint64_t value = j.get<std::uint64_t>();
        if (value > max) {
            error = fmt::format("{} is out of range ({} to {})", value, min, max);
            return false;
        }
        // For a uint64_t field, 18446744073709551615 becomes -1 here, and ReadValue then takes the
        // exact value from the JSON.
        out = static_cast<std::int64_t>(value);  // callers of unsigned types re-read the exact value
        return true;
    }
    if (j.is_number_integer()) {
        const std::int64_t value = j.get<std::int64_t>();
        // The sign test guards the cast: -5 as unsigned would be 18446744073709551611 and exceed
        // every smaller max.
        if (value < min || (value >= 0 && static_cast<std::uint64_t>(value) > max)) {
            error = fmt::format("{} is out of range ({} to {})", value, min, max);
            return false;
        }
        out = value;
        return true;
    }
    error = fmt::format("expected an integer, got {}", JsonKindName(j));
    return false;
}

}  // namespace detail

RecordReader::RecordReader(const nlohmann::json& object, std::string_view file, RecordErrors& errors, std::string path)
    : _object(object),
      _file(file),
      _errors(errors),
      _path(std::move(path)),
      _errorsAtStart(errors.Count()),
      _isObject(object.is_object()) {
    // The error count was captured before this line, so Ok() is already false for a value that is
    // not an object.
    if (!_isObject) _errors.Add(_file, _path, fmt::format("expected an object, got {}", JsonKindName(object)));
}

// Does not mark the field as read, so a field only tested here is still reported by Finish.
bool RecordReader::Has(std::string_view name) const {
    return _isObject && _object.contains(name);
}

const nlohmann::json* RecordReader::Raw(std::string_view name) {
    if (!_isObject) return nullptr;
    MarkRead(name);
    auto it = _object.find(name);
    // Points into the caller's JSON, so it is valid only while that object lives and the field
    // stays in it.
    return it == _object.end() ? nullptr : &*it;
}

void RecordReader::Fail(std::string_view field, std::string_view message) {
    // An empty name needs its own case, since FieldPath would leave a trailing dot, as in
    // "Upgrades.".
    _errors.Add(_file, field.empty() ? _path : FieldPath(field), message);
}

void RecordReader::Finish() {
    // Loose readers stop here, because SetLoose(true) clears _rejectUnknown.
    if (!_isObject || !_rejectUnknown) return;
    for (auto it = _object.begin(); it != _object.end(); ++it) {
        if (std::find(_read.begin(), _read.end(), it.key()) == _read.end())
            _errors.Add(_file, FieldPath(it.key()), "unknown field");
    }
    _rejectUnknown = false;  // once is enough if a caller finishes twice
}

// "Price" under the path "Upgrades" gives "Upgrades.Price"; at the top level the name stands
// alone.
std::string RecordReader::FieldPath(std::string_view name) const {
    if (_path.empty()) return std::string(name);
    std::string out;
    out.reserve(_path.size() + 1 + name.size());
    out += _path;
    out += '.';
    out += name;
    return out;
}

void RecordReader::MarkRead(std::string_view name) {
    if (std::find(_read.begin(), _read.end(), name) == _read.end()) _read.emplace_back(name);
}

}  // namespace engine
