/*
 * Copies JSON fields into a record's members and collects problems as text instead of throwing on
 * them. The Field overloads go through Take, which notes the name and reports a missing field, and
 * they write the member only when the type fits; otherwise it keeps its earlier value.
 * RejectUnknownFields compares the object's keys with the noted names, so it has to run after the
 * Field calls.
 */
#include "sdk/core/settings/SettingsReader.h"

#include <fmt/format.h>

namespace sdk {

// The object is held by reference and must outlive the reader. This constructor starts a fresh
// error list.
SettingsReader::SettingsReader(const nlohmann::json& object, std::string file, std::string path)
    : SettingsReader(object, std::move(file), std::move(path), std::make_shared<std::vector<std::string>>()) {}

// Used for nested records: sharing the list lets Ok on the outer reader see errors found at any
// depth.
SettingsReader::SettingsReader(const nlohmann::json& object, std::string file, std::string path,
                               std::shared_ptr<std::vector<std::string>> errors)
    : _object(object), _file(std::move(file)), _path(std::move(path)), _errors(std::move(errors)) {}

const nlohmann::json* SettingsReader::Take(std::string_view name) {
    // Noted before the type is checked, so an ill-typed field is not reported as unknown too.
    _read.emplace(name);
    auto it = _object.find(std::string(name));
    if (it == _object.end()) {
        Error(name, "is missing");
        return nullptr;
    }
    return &*it;
}

void SettingsReader::Error(std::string_view name, std::string_view problem) {
    // With file a.json, path "Core." and name "X", a missing field reads: a.json: field "Core.X"
    // is missing.
    _errors->push_back(fmt::format("{}: field \"{}{}\" {}", _file, _path, name, problem));
}

void SettingsReader::Field(std::string_view name, bool& value) {
    if (const nlohmann::json* node = Take(name)) {
        if (node->is_boolean())
            value = node->get<bool>();
        else
            Error(name, "is not a bool");
    }
}

void SettingsReader::Field(std::string_view name, int& value) {
    if (const nlohmann::json* node = Take(name)) {
        // The range is checked as long long before narrowing, so 3000000000 is an error. 5.0 is
        // refused too, because JSON stores it as a float.
        if (node->is_number_integer() && node->get<long long>() >= INT32_MIN && node->get<long long>() <= INT32_MAX)
            value = node->get<int>();
        else
            Error(name, "is not a 32-bit integer");
    }
}

void SettingsReader::Field(std::string_view name, float& value) {
    if (const nlohmann::json* node = Take(name)) {
        // Whole numbers are accepted as well: 3 becomes 3.0f.
        if (node->is_number())
            value = node->get<float>();
        else
            Error(name, "is not a number");
    }
}

void SettingsReader::Field(std::string_view name, std::string& value) {
    if (const nlohmann::json* node = Take(name)) {
        if (node->is_string())
            value = node->get<std::string>();
        else
            Error(name, "is not a text");
    }
}

void SettingsReader::Field(std::string_view name, std::vector<std::string>& value) {
    const nlohmann::json* node = Take(name);
    if (node == nullptr) return;
    if (!node->is_array()) {
        Error(name, "is not a list of texts");
        return;
    }
    // Filled aside, so a bad item halfway through leaves value untouched.
    std::vector<std::string> items;
    for (const auto& item : *node) {
        if (!item.is_string()) {
            Error(name, "is not a list of texts");
            return;
        }
        items.push_back(item.get<std::string>());
    }
    value = std::move(items);
}

void SettingsReader::Field(std::string_view name, std::vector<int>& value) {
    const nlohmann::json* node = Take(name);
    if (node == nullptr) return;
    std::vector<int> items;
    bool ok = node->is_array();
    if (ok) {
        for (const auto& item : *node) {
            if (!item.is_number_integer() || item.get<long long>() < INT32_MIN || item.get<long long>() > INT32_MAX) {
                ok = false;
                break;
            }
            items.push_back(item.get<int>());
        }
    }
    if (!ok) {
        Error(name, "is not a list of 32-bit integers");
        return;
    }
    value = std::move(items);
}

void SettingsReader::RejectUnknownFields() {
    // Only objects have keys; calling key() on another kind's iterator would throw.
    if (!_object.is_object()) return;
    for (auto it = _object.begin(); it != _object.end(); ++it) {
        if (_read.find(it.key()) == _read.end()) Error(it.key(), "is not a known field");
    }
}

}  // namespace sdk
