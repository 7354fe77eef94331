#pragma once
// A trigger volume around buildings that knows whether the hero stands in it. The camera rig
// raises the platform camera while the hero is inside the platform's zone.

#include "engine/rx/ReadOnlyReactiveProperty.h"

namespace game {

class IBuildingsZone {
public:
    virtual ~IBuildingsZone() = default;

    virtual const engine::rx::ReadOnlyReactiveProperty<bool>& IsHeroInside() const = 0;
};

}  // namespace game
