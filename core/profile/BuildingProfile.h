#pragma once
// Saved state of one farm building: whether it is bought, what is still to pay towards it,
// and the raw goods and products it holds.

#include "engine/rx/ReactiveProperty.h"

namespace game {

class BuildingProfile {
public:
    explicit BuildingProfile(bool isBought) : IsBought(isBought), RemainToBuy(0), CrudeAmount(0), ProductAmount(0) {}

    engine::rx::ReactiveProperty<bool> IsBought;
    engine::rx::ReactiveProperty<int> RemainToBuy;  // soft currency still to pay
    engine::rx::ReactiveProperty<int> CrudeAmount;
    engine::rx::ReactiveProperty<int> ProductAmount;
};

}  // namespace game
