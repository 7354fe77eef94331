#pragma once
// Timing and sizes of the HUD's bonus-for-upgrade button. A new record holds the code's own
// defaults; the data file still sets every field.

namespace game {

struct UiConfig {
    float BonusForUpgradeShowDelay = 45;
    float BonusForUpgradeHideDelay = 6;
    float BonusForUpgradeProgressOffset = 0.7f;
    float BonusForUpgradeAnimationDuration = 1;
    float BonusForUpgradeAnimationDefaultSize = 0.8f;
    float BonusForUpgradeAnimationIncreaseSize = 0.9f;
};

}  // namespace game
