#pragma once
// The screen's orientation, size and aspect ratio, with an event for each change.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/screen/ScreenState.h"
#include "sdk/core/utils/Event.h"

namespace sdk {

class IScreenOrientationService {
public:
    virtual ~IScreenOrientationService() = default;
    virtual Event<Orientation>& OnOrientationChanged() = 0;
    virtual Event<ScreenOrientation>& OnEngineOrientationChanged() = 0;
    virtual Event<int, int>& OnScreenSizeChanged() = 0;
    virtual Event<float>& AspectChanged() = 0;
    virtual Orientation CurrentOrientation() const = 0;
    virtual ScreenOrientation CurrentEngineOrientation() const = 0;
    virtual ScreenState ScreenSize() const = 0;
    virtual float AspectRatio() const = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IScreenOrientationService);
