/*
 * Reads and writes the debug panel's preferences directly, with flags kept as 1 or 0, and
 * announces changes of the debug switch through one event shared by the whole process.
 */
#include "sdk/core/debug/DebugSettings.h"

#include "engine/platform/IPrefs.h"

namespace sdk {

Event<bool>& DebugModuleSettings::OnDebugAvailabilityStatusChanged() {
    static Event<bool> event;
    return event;
}

void DebugModuleSettings::SetDebugEnabled(bool value) {
    // Setting the same value again raises no event.
    if (_isDebugEnabled == value) return;
    _isDebugEnabled = value;
    OnDebugAvailabilityStatusChanged().Invoke(value);
}

bool DebugSettings::IsFolded() const {
    return _prefs.GetInt(FoldingKey, 0) > 0;
}

void DebugSettings::SetFolded(bool folded) {
    _prefs.SetInt(FoldingKey, folded ? 1 : 0);
}

int DebugSettings::FontSize() const {
    return _prefs.GetInt(FontSizeKey, DefaultFontSize);
}

void DebugSettings::SetFontSize(int size) {
    _prefs.SetInt(FontSizeKey, size);
}

bool DebugSettings::AreModulesOn() const {
    return _prefs.GetInt(ModulesKey, 0) > 0;
}

void DebugSettings::SetModulesOn(bool on) {
    _prefs.SetInt(ModulesKey, on ? 1 : 0);
}

std::string PackageInfo::DebugName() const {
    constexpr std::string_view prefix = "QuorlaneSDK.";
    std::string name = DisplayName;
    // Removes every occurrence, searching from the start after each erase: "QuorlaneSDK.Ads"
    // becomes "Ads".
    for (auto at = name.find(prefix); at != std::string::npos; at = name.find(prefix)) name.erase(at, prefix.size());
    return name;
}

}  // namespace sdk
