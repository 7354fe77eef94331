#pragma once
// Show statistics of one ad type: retries since the last show, shows this session (the first show
// is number 1) and shows over the app's lifetime, which alone is saved in the key-value store.

#include "sdk/core/utils/AdType.h"
#include "sdk/core/utils/EventCounter.h"

#include <string>

namespace engine {
class IPrefs;
}

namespace sdk {

class AdvertisingShowCounter {
public:
    static constexpr int InitialShowCounterValue = 1;

    AdvertisingShowCounter(AdType type, engine::IPrefs& prefs);

    // "Quorlane.RewardedVideoCount", "Quorlane.InterstitialVideoCount", else "Quorlane.<Type>Count".
    static std::string SavedKeyFor(AdType type);

    // Ad events
    void AdSuccessfullyShown();
    void AdDestroyed();
    void AdFullyWatched();  // saves the lifetime count and flushes the store
    void AdLoadFailed();

    AdType Type() const { return _type; }
    const std::string& SavedKey() const { return _savedKey; }
    const EventCounter& RetryCounter() const { return _retryCounter; }
    const EventCounter& ShowInSessionCounter() const { return _showInSessionCounter; }
    const EventCounter& ShowInLifetimeCounter() const { return _showInLifetimeCounter; }

private:
    void LogState(const char* placement) const;

    AdType _type;
    engine::IPrefs& _prefs;
    std::string _savedKey;
    EventCounter _retryCounter{0};
    EventCounter _showInSessionCounter{InitialShowCounterValue};
    EventCounter _showInLifetimeCounter{0};
};

}  // namespace sdk
