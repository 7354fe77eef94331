#pragma once
// The zone around the platform's buildings, bound as IBuildingsZone: the boost HUD and the camera
// rig read whether the hero stands among the buildings.

#include "core/utils/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/di/Interfaces.h"
#include "engine/physics/Collider.h"
#include "farm/buildings/IBuildingsZone.h"
#include "farm/buildings/Zone.h"

namespace game {

class BuildingsZone : public Zone, public IBuildingsZone {
public:
    using Interfaces = engine::di::Interfaces<IBuildingsZone>;

    const engine::rx::ReadOnlyReactiveProperty<bool>& IsHeroInside() const override { return IsHeroInsideProperty(); }

protected:
    void Start() override {
        Zone::Start();
        // Nothing asks this zone who else entered: the buyers walking through it raise nothing, and
        // the physics does not work their overlaps out.
        if (auto* collider = GetGameObject().GetComponent<engine::Collider>())
            collider->SetTriggerLayers(Layers::Mask(Layers::Hero));
    }
};

}  // namespace game
