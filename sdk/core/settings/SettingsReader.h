#pragma once
// Reads one settings asset's JSON object field by field. A missing or ill-typed field and every
// unknown field is an error that names the file and the field; the asset loader then falls back
// to the default-valued asset, so bad designer data never half-applies.

#include "engine/text/EnumNames.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

class SettingsReader {
public:
    SettingsReader(const nlohmann::json& object, std::string file, std::string path = {});

    void Field(std::string_view name, bool& value);
    void Field(std::string_view name, int& value);
    void Field(std::string_view name, float& value);
    void Field(std::string_view name, std::string& value);
    void Field(std::string_view name, std::vector<std::string>& value);
    void Field(std::string_view name, std::vector<int>& value);
    template <engine::NamedEnum E>
    void Field(std::string_view name, E& value);
    // A nested record with its own Read(SettingsReader&).
    template <typename R>
    requires requires(R& r, SettingsReader& reader) { r.Read(reader); }
    void Field(std::string_view name, R& record);

    // A list of nested records, each with its own Read(SettingsReader&).
    template <typename R>
    requires requires(R& r, SettingsReader& reader) { r.Read(reader); }
    void Field(std::string_view name, std::vector<R>& records);

    // For fields an older asset may leave out: read them only when present.
    bool Has(std::string_view name) const { return _object.contains(name); }

    // Call last: reports the fields the asset has but the record does not read.
    void RejectUnknownFields();
    // A field whose value breaks a rule of its record.
    void Fail(std::string_view name, std::string_view problem) { Error(name, problem); }

    bool Ok() const { return _errors->empty(); }
    const std::vector<std::string>& Errors() const { return *_errors; }

private:
    SettingsReader(const nlohmann::json& object, std::string file, std::string path,
                   std::shared_ptr<std::vector<std::string>> errors);
    const nlohmann::json* Take(std::string_view name);
    void Error(std::string_view name, std::string_view problem);

    const nlohmann::json& _object;
    std::string _file;
    std::string _path;
    std::set<std::string, std::less<>> _read;
    std::shared_ptr<std::vector<std::string>> _errors;
};

template <engine::NamedEnum E>
void SettingsReader::Field(std::string_view name, E& value) {
    const nlohmann::json* node = Take(name);
    if (node == nullptr) return;
    E parsed{};
    if (!node->is_string() || !engine::TryParseDefinedEnum(node->get<std::string>(), parsed)) {
        Error(name, "is not a known name");
        return;
    }
    value = parsed;
}

template <typename R>
requires requires(R& r, SettingsReader& reader) {
    r.Read(reader);
}
void SettingsReader::Field(std::string_view name, R& record) {
    const nlohmann::json* node = Take(name);
    if (node == nullptr) return;
    if (!node->is_object()) {
        Error(name, "is not an object");
        return;
    }
    SettingsReader child(*node, _file, _path + std::string(name) + ".", _errors);
    record.Read(child);
    child.RejectUnknownFields();
}

template <typename R>
requires requires(R& r, SettingsReader& reader) {
    r.Read(reader);
}
void SettingsReader::Field(std::string_view name, std::vector<R>& records) {
    const nlohmann::json* node = Take(name);
    if (node == nullptr) return;
    if (!node->is_array()) {
        Error(name, "is not a list");
        return;
    }
    std::vector<R> read;
    for (std::size_t i = 0; i < node->size(); ++i) {
        const auto& item = (*node)[i];
        const std::string at = std::string(name) + "[" + std::to_string(i) + "]";
        if (!item.is_object()) {
            Error(at, "is not an object");
            continue;
        }
        SettingsReader child(item, _file, _path + at + ".", _errors);
        R record;
        record.Read(child);
        child.RejectUnknownFields();
        read.push_back(std::move(record));
    }
    records = std::move(read);
}

}  // namespace sdk
