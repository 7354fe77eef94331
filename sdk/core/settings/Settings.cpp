/*
 * Loads the root settings record on first request and keeps it in one function-local static shared
 * by Instance and Reset. A failed load leaves that cache empty, so the next Instance call tries
 * the file again.
 */
#include "sdk/core/settings/Settings.h"

#include "sdk/core/settings/SettingsAssets.h"

#include "engine/core/Log.h"

namespace sdk {
namespace {
std::unique_ptr<Settings>& Cached() {
    static std::unique_ptr<Settings> cached;
    // Being static, this registers the callback once, on the first call, however often the cache
    // is emptied later.
    static const bool registered = (SettingsAssets::RegisterReset([] { Cached().reset(); }), true);
    (void)registered;
    return cached;
}
}  // namespace

void Settings::Read(SettingsReader& reader) {
    reader.Field("AppIcon", AppIcon);
    reader.Field("IsIconMigrated", IsIconMigrated);
    reader.Field("Core", Core);
    reader.Field("PrivacyPolicy", PrivacyPolicy);
}

const Settings* Settings::Instance() {
    auto& cached = Cached();
    if (cached) return cached.get();
    auto json = SettingsAssets::Load("", ResourceName);
    if (!json) return nullptr;
    const std::string path = SettingsAssets::PathOf("", ResourceName);
    auto settings = std::make_unique<Settings>();
    SettingsReader reader(*json, path);
    settings->Read(reader);
    reader.RejectUnknownFields();
    if (!reader.Ok()) {
        for (const auto& error : reader.Errors()) engine::Log::Error("Quorlane:E: {}", error);
        return nullptr;
    }
    cached = std::move(settings);
    return cached.get();
}

// Destroys the record, so pointers obtained from Instance must not be used afterwards.
void Settings::Reset() {
    Cached().reset();
}

}  // namespace sdk
