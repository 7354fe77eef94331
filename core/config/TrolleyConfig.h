#pragma once
// The hay trolley: price, when it must be bought, and its trip along the path.

namespace game {

struct TrolleyConfig {
    int Price = 0;            // hard currency
    float DefaultSpeed = 0;   // carried; nothing reads it
    int DefaultCapacity = 0;  // carried; nothing reads it
    int PaidLevelFrom = 0;
    float SplineEndOffset = 0;    // fraction of the path, 0..1
    float SplineStartOffset = 0;  // carried; nothing reads it
    float ReturnAnimationDuration = 0;
    float SplineSpeedMultiplier = 0;
    int UpgradeUnlockOnLevel = 0;
};

}  // namespace game
