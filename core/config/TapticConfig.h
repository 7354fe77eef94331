#pragma once
// Haptic pulse rates and the vibration setting of a new install.

namespace game {

struct TapticConfig {
    float GrassEraseMaxTapticInSecond = 0;
    float ShorterTapticDelayRatio = 0;
    int SellBlockMaxTapticInSecond = 0;
    bool IsDefaultEnabled = false;
};

}  // namespace game
