#pragma once
// The zone around the platform's buildings, bound as IBuildingsZone: the boost HUD and the camera
// rig read whether the hero stands among the buildings.

#include "engine/di/Interfaces.h"
#include "farm/buildings/IBuildingsZone.h"
#include "farm/buildings/Zone.h"

namespace game {

class BuildingsZone : public Zone, public IBuildingsZone {
public:
    using Interfaces = engine::di::Interfaces<IBuildingsZone>;

    const engine::rx::ReadOnlyReactiveProperty<bool>& IsHeroInside() const override { return IsHeroInsideProperty(); }
};

}  // namespace game
