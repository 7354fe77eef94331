/*
 * Turns a folder and asset name into a file path, parses that file, and keeps the callbacks that
 * empty the asset caches. The root override and the callbacks live in one process-wide State. Load
 * reads the disk on each call, and SetRoot leaves cached records alone, so ResetAll must follow it
 * for them to be read from the new root.
 */
#include "sdk/core/settings/SettingsAssets.h"

#include "engine/core/Log.h"
#include "engine/serial/Assets.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace sdk {
namespace {

struct State {
    std::optional<std::string> root;
    std::vector<std::function<void()>> resets;
};

State& GetState() {
    static State state;
    return state;
}

}  // namespace

void SettingsAssets::SetRoot(std::string assetsRoot) {
    GetState().root = std::move(assetsRoot);
}

std::string SettingsAssets::Root() {
    if (GetState().root) return *GetState().root;
    // The game's own asset root, so the SDK's settings ship and are found beside the game's data.
    return engine::Assets::Shared().Root().string();
}

std::string SettingsAssets::PathOf(std::string_view folder, std::string_view name) {
    std::filesystem::path path = std::filesystem::path(Root()) / "sdk";
    if (!folder.empty()) path /= std::string(folder);
    path /= std::string(name) + ".json";
    return path.string();
}

std::optional<nlohmann::json> SettingsAssets::Load(std::string_view folder, std::string_view name) {
    const std::string path = PathOf(folder, name);
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be queried counts as absent.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path);
    nlohmann::json json = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Error("Quorlane:E: settings asset {} is not a JSON object; using defaults", path);
        return std::nullopt;
    }
    return json;
}

void SettingsAssets::RegisterReset(std::function<void()> reset) {
    GetState().resets.push_back(std::move(reset));
}

// The callbacks stay registered for the next reset. None may register another while this loop
// runs, as growing the vector would invalidate it.
void SettingsAssets::ResetAll() {
    for (const auto& reset : GetState().resets) reset();
}

}  // namespace sdk
