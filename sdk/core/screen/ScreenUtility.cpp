#include "sdk/core/screen/ScreenUtility.h"

#include <fmt/format.h>

namespace sdk {

Insets ScreenUtility::MergeWithEngineSafeArea(const Insets& native, int screenWidth, int screenHeight, int safeX,
                                              int safeY, int safeWidth, int safeHeight) {
    const Insets engine{screenHeight - (safeHeight + safeY), screenWidth - (safeWidth + safeX), safeY, safeX};
    return {native.Top > 0 ? native.Top : engine.Top, native.Right > 0 ? native.Right : engine.Right,
            native.Bottom > 0 ? native.Bottom : engine.Bottom, native.Left > 0 ? native.Left : engine.Left};
}

}  // namespace sdk
