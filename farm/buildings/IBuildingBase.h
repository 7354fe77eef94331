#pragma once
// A building as its own services see it: its type, its level lock and whether the hero stands in
// its zone.

#include "core/config/EBuilding.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReadOnlyReactiveProperty.h"

namespace game {

class IBuildingBase {
public:
    virtual ~IBuildingBase() = default;

    virtual EBuilding Type() const = 0;
    // True when the hero entered the building's zone, false when the hero left it.
    virtual engine::rx::ReactiveCommand<bool>& OnHeroInteract() = 0;
    virtual const engine::rx::ReadOnlyReactiveProperty<bool>& IsHeroInside() const = 0;
    // After every look update (so later looks, like the purchase look, can win).
    virtual engine::rx::ReactiveCommand<>& OnBuildingViewUpdate() = 0;
    // Not level-locked.
    virtual const engine::rx::ReadOnlyReactiveProperty<bool>& IsUnlocked() const = 0;
    virtual void SetupBuildingBasement(bool isLocked) = 0;
    virtual void SetupBuildingMaterial(bool isLocked) = 0;
};

}  // namespace game
