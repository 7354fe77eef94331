/*
 * Works out the interface scale from the screen's shorter side, and fills gaps in the native
 * insets from the engine's safe area.
 */
#include "sdk/core/screen/ScreenUtility.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/screen/IScreenOrientationService.h"

#include <algorithm>

#include <fmt/format.h>

namespace sdk {

float ScreenUtility::ScreenScaleFor(int width, int height) {
    const int shorter = std::min(width, height);
    // The shorter side makes the scale independent of rotation: 1080 x 1920 and 1920 x 1080 both
    // give 3.
    return shorter > 0 ? static_cast<float>(shorter) / ReferenceShorterSide : 1.0f;
}

float ScreenUtility::GetScreenScale() {
    auto screen = Quorlane::ServiceLocator().Resolve<IScreenOrientationService>();
    if (!screen) return 1.0f;
    const ScreenState state = screen->ScreenSize();
    return ScreenScaleFor(state.Width, state.Height);
}

Insets ScreenUtility::MergeWithEngineSafeArea(const Insets& native, int screenWidth, int screenHeight, int safeX,
                                              int safeY, int safeWidth, int safeHeight) {
    // The safe area's y counts from the bottom edge. A 1080 x 2400 screen with a 1080 x 2240 area
    // at (0, 60) gives top 100, right 0, bottom 60, left 0.
    const Insets engine{screenHeight - (safeHeight + safeY), screenWidth - (safeWidth + safeX), safeY, safeX};
    // Each side is chosen on its own, so a native top of 120 can stand beside an engine bottom of
    // 60.
    return {native.Top > 0 ? native.Top : engine.Top, native.Right > 0 ? native.Right : engine.Right,
            native.Bottom > 0 ? native.Bottom : engine.Bottom, native.Left > 0 ? native.Left : engine.Left};
}

}  // namespace sdk
