#pragma once
// Designer assets by folder and name: "config"/"hero" is <root>/config/hero.json. The root is
// the MOWLAND_ASSETS folder, else one found next to the executable, else ./assets; main or a
// test may set it. Every error names the file. Shared() is the process-wide instance.

#include "engine/serial/RecordErrors.h"
#include "engine/serial/RecordReader.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Assets {
public:
    // An explicit root; empty means "find it" (see FindRoot) on first use.
    explicit Assets(std::filesystem::path root = {});

    // The first of: $MOWLAND_ASSETS; <exeDir>/../../assets; <exeDir>/../../../assets (the
    // build tree's build/<preset>/app/); ./assets. Empty when none is a folder.
    static std::filesystem::path FindRoot(const std::filesystem::path& exeDir);
    // The running program's folder (from /proc/self/exe).
    static std::filesystem::path ExeDir();

    void SetRoot(std::filesystem::path root) { _root = std::move(root); }
    const std::filesystem::path& Root();

    // <root>/<folder>/<name>.json, or empty when folder or name would leave the root (absolute,
    // "..", empty name), which the loaders report as an error.
    std::filesystem::path PathOf(std::string_view folder, std::string_view name);
    bool Exists(std::string_view folder, std::string_view name);
    // Names (without ".json") of the assets directly in a folder, sorted.
    std::vector<std::string> Names(std::string_view folder);

    // Parses an asset; false with an error naming the file when missing or malformed.
    bool LoadJson(std::string_view folder, std::string_view name, nlohmann::json& out, std::string& error);

    // Loads and strictly reads a record (see RecordReader.h); errors name the file and field.
    template <typename T>
    bool LoadRecord(std::string_view folder, std::string_view name, T& out, RecordErrors& errors);

    enum class LoadResult { Loaded, Missing, Invalid };
    // As LoadRecord, but a missing file is Missing with no error (assets that default when
    // absent), and `out` is left untouched unless the result is Loaded. Note: a record that
    // cannot be copied is read into a default-built T, so Optional fields then keep T's
    // defaults, not what `out` held.
    template <typename T>
    LoadResult TryLoadRecord(std::string_view folder, std::string_view name, T& out, RecordErrors& errors);

    // Parses every .json file under the root (or one folder of it): the "parse all data" check.
    // Returns how many files were parsed; each failure adds an error.
    int ParseEveryFile(RecordErrors& errors, std::string_view folder = {});

    static Assets& Shared();

private:
    // The file name shown in errors: relative to the root's parent ("assets/config/hero.json").
    std::string DisplayName(const std::filesystem::path& file);

    std::filesystem::path _root;
};

template <typename T>
bool Assets::LoadRecord(std::string_view folder, std::string_view name, T& out, RecordErrors& errors) {
    const LoadResult result = TryLoadRecord(folder, name, out, errors);
    if (result == LoadResult::Missing) errors.Add(DisplayName(PathOf(folder, name)), {}, "missing asset");
    return result == LoadResult::Loaded;
}

template <typename T>
Assets::LoadResult Assets::TryLoadRecord(std::string_view folder, std::string_view name, T& out, RecordErrors& errors) {
    const std::filesystem::path file = PathOf(folder, name);
    if (file.empty()) {
        errors.AddLine(fmt::format("{}/{}: asset name is not a plain relative name", folder, name));
        return LoadResult::Invalid;
    }
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return LoadResult::Missing;
    nlohmann::json json;
    std::string error;
    if (!LoadJson(folder, name, json, error)) {
        errors.AddLine(error);
        return LoadResult::Invalid;
    }
    // Read into a copy so a bad asset changes nothing; records that cannot be copied (they hold
    // an event) start from their defaults instead.
    auto read = [&](T& value) { return ReadRecord(json, value, DisplayName(file), errors); };
    if constexpr (std::is_copy_constructible_v<T>) {
        T value = out;
        if (!read(value)) return LoadResult::Invalid;
        out = std::move(value);
    } else {
        T value{};
        if (!read(value)) return LoadResult::Invalid;
        out = std::move(value);
    }
    return LoadResult::Loaded;
}

}  // namespace engine
