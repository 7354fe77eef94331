#pragma once
// A building of a given type whose zone, lock and commands a test drives by hand; records the
// lock looks it was given.

#include "farm/buildings/IBuildingBase.h"

#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"

#include <vector>

namespace game::testing {

class FakeBuildingBase final : public IBuildingBase {
public:
    explicit FakeBuildingBase(EBuilding type) : type(type) {}
    EBuilding Type() const override { return type; }
    engine::rx::ReactiveCommand<bool>& OnHeroInteract() override { return interact; }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsHeroInside() const override { return inside; }
    engine::rx::ReactiveCommand<>& OnBuildingViewUpdate() override { return viewUpdate; }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsUnlocked() const override { return unlocked; }
    void SetupBuildingBasement(bool) override {}
    void SetupBuildingMaterial(bool isLocked) override { materialLocked.push_back(isLocked); }

    EBuilding type;
    engine::rx::ReactiveCommand<bool> interact;
    engine::rx::ReactiveProperty<bool> inside{false};
    engine::rx::ReactiveCommand<> viewUpdate;
    engine::rx::ReactiveProperty<bool> unlocked{true};
    std::vector<bool> materialLocked;
};

}  // namespace game::testing
