#pragma once
// Where the SDK's settings assets ship: <assets root>/sdk/<Folder>/<Name>.json, the root being the
// game's (engine::Assets) unless set here. Keeps the reset list of every cached asset so tests
// can start from a clean slate.

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

class SettingsAssets {
public:
    static void SetRoot(std::string assetsRoot);
    static std::string Root();
    // "<root>/sdk/<folder>/<name>.json"; a blank folder puts the file directly under sdk/.
    static std::string PathOf(std::string_view folder, std::string_view name);

    // The parsed object; nothing when the file does not exist. A file that exists but is not a
    // JSON object logs an error naming it and also gives nothing.
    static std::optional<nlohmann::json> Load(std::string_view folder, std::string_view name);

    // Cached assets register here; ResetAll drops every cached instance.
    static void RegisterReset(std::function<void()> reset);
    static void ResetAll();
};

}  // namespace sdk
