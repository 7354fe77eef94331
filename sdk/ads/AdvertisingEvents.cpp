/*
 * Hooks a source's events so that each raises the matching event of the collector, letting
 * listeners subscribe once however many sources there are. The handlers refer to the collector's
 * members, so it must outlive the sources' events.
 */
#include "sdk/ads/AdvertisingEvents.h"

#include "sdk/ads/AdvertisingSource.h"

namespace sdk {

void AdvertisingEventsCollector::Attach(AdvertisingSourceBase& source) {
    auto& e = source.Events();
    const auto forward = [](Event<const AdParams&>& from, Event<const AdParams&>& to) {
        from.Add([&to](const AdParams& p) { to.Invoke(p); });
    };
    forward(e.ImpressionDataReceived, ImpressionDataReceived);
    forward(e.AdRequested, AdRequested);
    forward(e.AdRespond, AdRespond);
    e.AdTryShow.Add([this](const AdParams& p) {
        // Plain listeners hear the attempt before the full-screen event. Until a full-screen test
        // is set, IsFullScreen is false and only AdTryShow is raised.
        AdTryShow.Invoke(p);
        if (IsFullScreen(p.AdType)) BeforeFullScreenAdOpened.Invoke();
    });
    e.AdOpened.Add([this](const AdParams& p) {
        AdOpened.Invoke(p);
        if (IsFullScreen(p.AdType)) AfterFullScreenAdOpened.Invoke();
    });
    forward(e.AdClosed, AdClosed);
    forward(e.AdClick, AdClicked);
    forward(e.AdTryDestroy, AdTryDestroy);
    forward(e.AdDestroy, AdDestroy);
    forward(e.AdDestroyFailed, AdDestroyFailed);
    forward(e.AdFullyWatch, AdFullyWatched);
    forward(e.AdDataRefreshed, AdDataRefreshed);
}

}  // namespace sdk
