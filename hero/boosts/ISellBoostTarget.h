#pragma once
// What the sell boost raises: the coin multiplier of the building that pays for hay. The farm's
// unload building implements it.

namespace game {

class ISellBoostTarget {
public:
    virtual ~ISellBoostTarget() = default;
    // Multiplies the building's own (remote) multiplier by `value`.
    virtual void SetRewardMultiplier(float value) = 0;
    // Back to the building's own multiplier alone.
    virtual void ResetRewardMultiplier() = 0;
};

}  // namespace game
