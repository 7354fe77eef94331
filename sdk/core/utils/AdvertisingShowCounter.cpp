/*
 * Keeps three counts for one ad type: shows in this session, fully watched ads over the lifetime,
 * and load retries. Only the lifetime count is loaded from prefs and written back; the others are
 * not saved. A shown or destroyed ad clears the retries, and a failed load adds one.
 */
#include "sdk/core/utils/AdvertisingShowCounter.h"

#include "sdk/core/Quorlane.h"

#include "engine/platform/IPrefs.h"

#include <fmt/format.h>

namespace sdk {

AdvertisingShowCounter::AdvertisingShowCounter(AdType type, engine::IPrefs& prefs)
    : _type(type), _prefs(prefs), _savedKey(SavedKeyFor(type)) {
    _showInLifetimeCounter.SetCount(_prefs.GetInt(_savedKey, 0));
}

std::string AdvertisingShowCounter::SavedKeyFor(AdType type) {
    // These strings are keys of saved data, so changing one would make its count start again from
    // 0.
    switch (type) {
        case AdType::RewardedVideo:
            return "Quorlane.RewardedVideoCount";
        case AdType::Interstitial:
            return "Quorlane.InterstitialVideoCount";
        default:
            return fmt::format("Quorlane.{}Count", engine::EnumName(type));
    }
}

void AdvertisingShowCounter::AdSuccessfullyShown() {
    // Logged before the counters change, so the line shows the old values; AdFullyWatched logs
    // after its increment.
    LogState("AdHidden");
    _retryCounter.Reset();
    _showInSessionCounter.Increment();
}

void AdvertisingShowCounter::AdDestroyed() {
    LogState("AdDestroyed");
    _retryCounter.Reset();
}

void AdvertisingShowCounter::AdFullyWatched() {
    _showInLifetimeCounter.Increment();
    LogState("AdFullyWatched");
    _prefs.SetInt(_savedKey, _showInLifetimeCounter.Count());
    _prefs.Save();
}

void AdvertisingShowCounter::AdLoadFailed() {
    LogState("AdLoadFailed");
    _retryCounter.Increment();
}

void AdvertisingShowCounter::LogState(const char* placement) const {
    Quorlane::Logger().LogInfo([&] {
        return fmt::format("[AdvertisingShowCounter] {} {} Shows in session: {}; Shows in lifetime: {}; Retries: {}",
                           engine::EnumName(_type), placement, _showInSessionCounter.Count(),
                           _showInLifetimeCounter.Count(), _retryCounter.Count());
    });
}

}  // namespace sdk
