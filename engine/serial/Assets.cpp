/*
 * Turns a folder and a name into a JSON path under one root, and lists, checks and parses the
 * files there. Names are screened before any path is built, and a rejected one gives an empty path
 * that callers test for. The root is looked up on first need and then kept in the object, shared
 * by later calls. File system queries mostly use error codes, so an absent file or folder becomes
 * a false or empty result.
 */
#include "engine/serial/Assets.h"

#include "engine/serial/Json.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

namespace fs = std::filesystem;

namespace {

// A name from data must stay inside the asset root.
bool IsPlainRelative(std::string_view text, bool allowEmpty) {
    if (text.empty()) return allowEmpty;
    // A NUL would end the path early in system calls, and a backslash separates folders on some
    // platforms but not on others.
    if (text.find('\0') != std::string_view::npos || text.find('\\') != std::string_view::npos) return false;
    const fs::path p(text);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Checked part by part, so "a/../b" is refused while a name such as "a..b" passes.
    for (const auto& part : p)
        if (part == ".." || part == ".") return false;
    return true;
}

bool IsFolder(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

}  // namespace

Assets::Assets(fs::path root) : _root(std::move(root)) {}

fs::path Assets::FindRoot(const fs::path& exeDir) {
    // A variable that is set but names no folder is passed over, and the search goes on.
    if (const char* env = std::getenv("MOWLAND_ASSETS"); env && *env) {
        if (IsFolder(env)) return fs::path(env);
    }
    if (!exeDir.empty()) {
        // With exeDir /w/build/dev/app, the candidates are /w/build/assets and then /w/assets,
        // once the ".." parts are folded.
        for (const fs::path& candidate : {exeDir / ".." / ".." / "assets", exeDir / ".." / ".." / ".." / "assets"}) {
            if (IsFolder(candidate)) return candidate.lexically_normal();
        }
    }
    // Made absolute so that a later change of working directory does not move the root.
    if (IsFolder("assets")) return fs::absolute("assets");
    return {};
}

fs::path Assets::ExeDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

const fs::path& Assets::Root() {
    // An empty result is not remembered as a failure: the next call searches again.
    if (_root.empty()) _root = FindRoot(ExeDir());
    return _root;
}

fs::path Assets::PathOf(std::string_view folder, std::string_view name) {
    if (!IsPlainRelative(folder, true) || !IsPlainRelative(name, false)) return {};
    fs::path p = Root();
    if (!folder.empty()) p /= fs::path(folder);
    // The extension is appended to the text rather than replaced, so "a.b" becomes "a.b.json".
    p /= fs::path(std::string(name) + ".json");
    return p;
}

bool Assets::Exists(std::string_view folder, std::string_view name) {
    const fs::path p = PathOf(folder, name);
    std::error_code ec;
    return !p.empty() && fs::is_regular_file(p, ec);
}

std::vector<std::string> Assets::Names(std::string_view folder) {
    std::vector<std::string> names;
    if (!IsPlainRelative(folder, true)) return names;
    std::error_code ec;
    // If the folder cannot be opened, the iterator starts at its end and the list stays empty.
    for (const auto& entry : fs::directory_iterator(Root() / fs::path(folder), ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

bool Assets::LoadJson(std::string_view folder, std::string_view name, nlohmann::json& out, std::string& error) {
    const fs::path file = PathOf(folder, name);
    if (file.empty()) {
        error = fmt::format("{}/{}: asset name is not a plain relative name", folder, name);
        return false;
    }
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        error = fmt::format("{}: missing asset", DisplayName(file));
        return false;
    }
    std::string inner;
    if (!LoadJsonFile(file, out, inner)) {
        // LoadJsonFile names the full path; show the shorter asset name instead.
        const std::string full = file.string();
        // Swaps the path only when the message starts with it; other messages pass through
        // unchanged.
        if (inner.rfind(full, 0) == 0) inner = DisplayName(file) + inner.substr(full.size());
        error = inner;
        return false;
    }
    return true;
}

int Assets::ParseEveryFile(RecordErrors& errors, std::string_view folder) {
    if (!IsPlainRelative(folder, true)) {
        errors.AddLine(fmt::format("{}: folder is not a plain relative name", folder));
        return 0;
    }
    const fs::path base = Root() / fs::path(folder);
    if (!IsFolder(base)) {
        errors.AddLine(fmt::format("{}: asset folder not found", DisplayName(base)));
        return 0;
    }
    std::vector<fs::path> files;
    std::error_code ec;
    // Steps with increment(ec) because ++ would throw on a file system error; here an error ends
    // the walk.
    for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    int parsed = 0;
    for (const auto& file : files) {
        nlohmann::json json;
        std::string error;
        if (LoadJsonFile(file, json, error)) {
            ++parsed;
        } else {
            // A failed file is reported and skipped, so one run lists the errors of all the files
            // found.
            const std::string full = file.string();
            if (error.rfind(full, 0) == 0) error = DisplayName(file) + error.substr(full.size());
            errors.AddLine(error);
        }
    }
    return parsed;
}

std::string Assets::DisplayName(const fs::path& file) {
    const fs::path root = Root();
    if (root.empty()) return file.string();
    // Both sides are normalized first, since the comparison is purely textual. For root /g/data
    // and file /g/data/config/hero.json this gives config/hero.json, shown as
    // assets/config/hero.json whatever the root folder is called.
    const fs::path rel = file.lexically_normal().lexically_relative(root.lexically_normal());
    // A leading ".." means the file lies outside the root, so its path is shown as given.
    if (rel.empty() || *rel.begin() == "..") return file.string();
    return (fs::path("assets") / rel).string();
}

Assets& Assets::Shared() {
    static Assets shared;
    return shared;
}

}  // namespace engine
