#pragma once
// The common component of every building: shows it locked until the player's highest level
// reaches its unlock level, and turns the hero's presence in its zone into the active building.
// The look is set before IsUnlocked changes, and a re-entry into the same building notifies
// Buildings.Active subscribers again (None, then the type).

#include "core/config/EBuilding.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "farm/buildings/IBuildingBase.h"

#include <memory>

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

class Buildings;
class GameProfile;
class IGameController;
class Zone;

class BuildingBase : public engine::Component, public engine::di::IInjectable, public IBuildingBase {
public:
    using Interfaces = engine::di::Interfaces<IBuildingBase>;

    // Scene data (set by the scene builder before injection).
    struct Setup {
        EBuilding type = EBuilding::None;
        std::shared_ptr<engine::Material> unlockedMaterial;
        std::shared_ptr<engine::Material> lockedMaterial;  // MaterialsConfig.LockedBuilding
        engine::Ref<engine::MeshRenderer> meshRenderer;
        engine::Ref<engine::GameObject> basement;
        engine::Ref<engine::GameObject> activeModel;
        engine::Ref<engine::GameObject> inactiveModel;
        engine::Ref<Zone> zone;
    };
    void Configure(Setup setup);

    void Inject(engine::di::Resolver& resolver) override;
    void Construct(std::shared_ptr<GameProfile> profile, std::shared_ptr<IGameController> gameController,
                   std::shared_ptr<Buildings> buildings);

    EBuilding Type() const override { return _setup.type; }
    engine::rx::ReactiveCommand<bool>& OnHeroInteract() override { return _onHeroInteract; }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsHeroInside() const override;
    engine::rx::ReactiveCommand<>& OnBuildingViewUpdate() override { return _onBuildingViewUpdate; }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsUnlocked() const override { return _isUnlocked; }
    void SetupBuildingBasement(bool isLocked) override;
    void SetupBuildingMaterial(bool isLocked) override;

    const std::shared_ptr<engine::Material>& UnlockedMaterial() const { return _setup.unlockedMaterial; }
    const std::shared_ptr<engine::Material>& LockedMaterial() const { return _setup.lockedMaterial; }

protected:
    void Start() override;
    void OnDestroy() override;
    virtual void MaxLevelChagedHandler();
    virtual void SetupBuildingView(bool isLocked);

    std::shared_ptr<IGameController> _gameController;

private:
    void HeroInsideChanged(bool inside);

    Setup _setup;
    std::shared_ptr<GameProfile> _gameProfile;
    std::shared_ptr<Buildings> _buildings;
    engine::rx::ReactiveCommand<bool> _onHeroInteract;
    engine::rx::ReactiveCommand<> _onBuildingViewUpdate;
    engine::rx::ReactiveProperty<bool> _isUnlocked{false};
    engine::rx::ReactiveProperty<bool> _noZone{false};
    engine::rx::CompositeDisposable _disposables;
};

}  // namespace game
