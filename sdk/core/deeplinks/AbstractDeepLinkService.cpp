/*
 * Forwards the events of a service's two link records to its own subscribers. Initialise hooks
 * both records, and from then on each record event is logged and passed on together with the
 * record that raised it. GetDeepLinkData hands out the same two records by type.
 */
#include "sdk/core/deeplinks/AbstractDeepLinkService.h"

#include "sdk/core/Quorlane.h"

#include <fmt/format.h>

namespace sdk {

void AbstractDeepLinkService::LogInfo(const std::string& text) const {
    Quorlane::Logger().LogInfo([&] { return fmt::format("[{}] {}", _tag, text); });
}

void AbstractDeepLinkService::Initialise() {
    // A second run would add the handlers again and relay each event twice.
    if (_initialised) return;
    _initialised = true;
    LogInfo("Initialising");
    Watch(StartupDeepLinkData());
    Watch(LastForegroundDeepLinkData());
}

void AbstractDeepLinkService::Watch(MutableDeepLinkData& record) {
    // The handler keeps this service's pointer and a reference to the record, so neither may move
    // or go away while it can fire.
    record.Activated().Add([this, &record] {
        LogInfo("Deep link data activated: " + record.ToString());
        _activated.Invoke(record);
    });
    record.Updated().Add([this, &record] {
        LogInfo("Deep link data updated: " + record.ToString());
        _updated.Invoke(record);
    });
}

IDeepLinkData* AbstractDeepLinkService::GetDeepLinkData(DeepLinkType type) {
    switch (type) {
        case DeepLinkType::Startup:
            return &StartupDeepLinkData();
        case DeepLinkType::Foreground:
            return &LastForegroundDeepLinkData();
        default:
            Quorlane::Logger().LogError(fmt::format("Unknown deep link type: {}", engine::EnumName(type)));
            return nullptr;
    }
}

}  // namespace sdk
