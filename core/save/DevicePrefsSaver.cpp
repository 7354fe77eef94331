#include "core/save/DevicePrefsSaver.h"

#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "engine/platform/IPrefs.h"
#include "sdk/core/Quorlane.h"

#include <stdexcept>

namespace game {

namespace {

std::shared_ptr<engine::IPrefs> StoreOf(engine::di::Resolver& resolver) {
    if (auto bound = resolver.TryResolve<engine::IPrefs>()) return bound;
    // The SDK's store lives as long as the process; the saver only points at it.
    return std::shared_ptr<engine::IPrefs>(std::shared_ptr<void>(), &sdk::Quorlane::Prefs());
}

}  // namespace

DevicePrefsSaver::DevicePrefsSaver(engine::di::Resolver& resolver) : DevicePrefsSaver(StoreOf(resolver)) {}

DevicePrefsSaver::DevicePrefsSaver(std::shared_ptr<engine::IPrefs> prefs) : _prefs(std::move(prefs)) {
    if (!_prefs) throw std::invalid_argument("DevicePrefsSaver needs a preferences store");
}

void DevicePrefsSaver::SetString(std::string_view key, std::string_view value) {
    _prefs->SetString(key, value);
}
std::string DevicePrefsSaver::GetString(std::string_view key, std::string_view defaultValue) const {
    return _prefs->GetString(key, defaultValue);
}
void DevicePrefsSaver::SetInt(std::string_view key, int value) {
    _prefs->SetInt(key, value);
}
int DevicePrefsSaver::GetInt(std::string_view key, int defaultValue) const {
    return _prefs->GetInt(key, defaultValue);
}
void DevicePrefsSaver::SetFloat(std::string_view key, float value) {
    _prefs->SetFloat(key, value);
}
float DevicePrefsSaver::GetFloat(std::string_view key, float defaultValue) const {
    return _prefs->GetFloat(key, defaultValue);
}
void DevicePrefsSaver::SetBool(std::string_view key, bool value) {
    _prefs->SetInt(key, value ? 1 : 0);
}
bool DevicePrefsSaver::GetBool(std::string_view key, bool defaultValue) const {
    return _prefs->GetInt(key, defaultValue ? 1 : 0) != 0;
}
bool DevicePrefsSaver::HasKey(std::string_view key) const {
    return _prefs->HasKey(key);
}
void DevicePrefsSaver::DeleteKey(std::string_view key) {
    _prefs->DeleteKey(key);
}
// The store logs a failed commit itself and keeps the writes for the next flush; the player is
// told once per run of failures that progress is not being kept.
void DevicePrefsSaver::Save() {
    if (_prefs->Save()) {
        if (_failing) engine::Log::Info("Progress is being saved again");
        _failing = false;
        return;
    }
    if (!_failing) engine::Log::Error("Your progress could not be saved; the game keeps trying at each save");
    _failing = true;
}

}  // namespace game
