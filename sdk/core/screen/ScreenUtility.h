#pragma once
// Screen insets and scale from the publisher's native screen helpers; off the device the insets
// are zero and the scale is the screen's shorter side over 360 pixels, so a 540 x 960 window is
// 360 units wide and a 960 x 540 one 640.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/screen/Insets.h"

#include <string>

namespace sdk {

class ScreenUtility {
public:
    virtual ~ScreenUtility() = default;
    virtual Insets GetScreenInsets() { return Insets::Zero(); }
    virtual Insets GetSystemBarsInsets() { return Insets::Zero(); }
    // From the SDK's screen service; 1 without one.
    virtual float GetScreenScale();
    static constexpr float ReferenceShorterSide = 360.0f;
    // Shorter side / 360; 1 for a screen without a size.
    static float ScreenScaleFor(int width, int height);

    // A side the native helper reports as 0 or less takes the engine's safe-area inset.
    static Insets MergeWithEngineSafeArea(const Insets& native, int screenWidth, int screenHeight, int safeX, int safeY,
                                          int safeWidth, int safeHeight);
};

}  // namespace sdk

QUORLANE_TYPE(sdk::ScreenUtility);
