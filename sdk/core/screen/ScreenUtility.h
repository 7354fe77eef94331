#pragma once
// Screen insets and scale from the publisher's native screen helpers; off the device the insets
// are zero and the scale is 1.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/screen/Insets.h"

#include <string>

namespace sdk {

class ScreenUtility {
public:
    virtual ~ScreenUtility() = default;
    virtual Insets GetScreenInsets() { return Insets::Zero(); }
    virtual Insets GetSystemBarsInsets() { return Insets::Zero(); }
    virtual float GetScreenScale() { return 1.0f; }

    // A side the native helper reports as 0 or less takes the engine's safe-area inset.
    static Insets MergeWithEngineSafeArea(const Insets& native, int screenWidth, int screenHeight, int safeX, int safeY,
                                          int safeWidth, int safeHeight);
};

}  // namespace sdk

QUORLANE_TYPE(sdk::ScreenUtility);
