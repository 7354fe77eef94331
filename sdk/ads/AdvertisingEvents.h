#pragma once
// The event collector: re-raises the events of every ad source as the manager's events, and
// frames each full-screen try-show and open with BeforeFullScreenAdOpened and
// AfterFullScreenAdOpened.

#include "sdk/ads/AdvertisingTypes.h"

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/startup/ModuleType.h"
#include "sdk/core/utils/Event.h"

#include <functional>
#include <string>

namespace sdk {

class AdvertisingSourceBase;

class IAdvertisingManagerEvents {
public:
    virtual ~IAdvertisingManagerEvents() = default;
    Event<> BeforeFullScreenAdOpened;
    Event<> AfterFullScreenAdOpened;
    Event<const AdParams&> ImpressionDataReceived, AdRequested, AdRespond, AdTryShow, AdOpened, AdClosed, AdClicked,
        AdFullyWatched, AdDataRefreshed;
    // Destroy reports of the sources, for the analytics.
    Event<const AdParams&> AdTryDestroy, AdDestroy, AdDestroyFailed;
    // Mediation name, version and outcome.
    Event<const std::string&, const std::string&, InitializationStatus> MediationInitialized;
};

class IAdvertisingEventsCollector {
public:
    virtual ~IAdvertisingEventsCollector() = default;
    // Re-raises the source's events from now on.
    virtual void Attach(AdvertisingSourceBase& source) = 0;
    // Which types count as full-screen (the manager's list).
    virtual void SetFullScreenTest(std::function<bool(AdType)> isFullScreen) = 0;
};

class AdvertisingEventsCollector final : public IAdvertisingManagerEvents, public IAdvertisingEventsCollector {
public:
    void Attach(AdvertisingSourceBase& source) override;
    void SetFullScreenTest(std::function<bool(AdType)> isFullScreen) override {
        _isFullScreen = std::move(isFullScreen);
    }

private:
    bool IsFullScreen(AdType type) const { return _isFullScreen && _isFullScreen(type); }

    std::function<bool(AdType)> _isFullScreen;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IAdvertisingManagerEvents);
QUORLANE_TYPE(sdk::IAdvertisingEventsCollector);
QUORLANE_TYPE(sdk::AdvertisingEventsCollector, sdk::IAdvertisingManagerEvents, sdk::IAdvertisingEventsCollector);
