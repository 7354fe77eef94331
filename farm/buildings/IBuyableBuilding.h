#pragma once
// A building with a price: whether it has been paid for (saved with the profile).

#include "engine/rx/ReadOnlyReactiveProperty.h"

namespace game {

class IBuyableBuilding {
public:
    virtual ~IBuyableBuilding() = default;

    virtual const engine::rx::ReadOnlyReactiveProperty<bool>& IsBought() const = 0;
};

}  // namespace game
