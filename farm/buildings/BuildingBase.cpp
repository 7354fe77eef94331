/*
 * Turns two inputs into building state: a change of the profile's highest level leads to a lock
 * check, a new look and then the unlocked flag, while the hero crossing the zone edge updates the
 * shared active building and then raises the interact command. Configure and injection must come
 * before Start, which makes both subscriptions; OnDestroy drops them.
 */
#include "farm/buildings/BuildingBase.h"

#include "core/controller/IGameController.h"
#include "core/profile/GameProfile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "engine/render/MeshRenderer.h"
#include "farm/buildings/Buildings.h"
#include "farm/buildings/Zone.h"

namespace game {

void BuildingBase::Configure(Setup setup) {
    _setup = std::move(setup);
}

void BuildingBase::Inject(engine::di::Resolver& resolver) {
    Construct(resolver.Resolve<GameProfile>(), resolver.Resolve<IGameController>(), resolver.Resolve<Buildings>());
}

void BuildingBase::Construct(std::shared_ptr<GameProfile> profile, std::shared_ptr<IGameController> gameController,
                             std::shared_ptr<Buildings> buildings) {
    _gameProfile = std::move(profile);
    _gameController = std::move(gameController);
    _buildings = std::move(buildings);
}

// Without a zone this hands out a member that stays false, so the reference lives as long as the
// building and callers can subscribe without checking for a zone.
const engine::rx::ReadOnlyReactiveProperty<bool>& BuildingBase::IsHeroInside() const {
    if (Zone* zone = _setup.zone.Get()) return zone->IsHeroInsideProperty();
    return _noZone;
}

void BuildingBase::Start() {
    // Not injected: its context failed to build (already logged there). Stay inert.
    if (!_gameProfile || !_gameController || !_buildings) {
        engine::Log::Warning("Building '{}' was never injected; it stays inactive", GetGameObject().Name());
        return;
    }
    _disposables.Add(_gameProfile->MaxLevelReached.Subscribe([this](int) { MaxLevelChagedHandler(); }));
    // Skip the replayed value: only real entries and exits change the active building.
    _disposables.Add(IsHeroInside().Skip(1).Subscribe([this](bool inside) { HeroInsideChanged(inside); }));
}

void BuildingBase::OnDestroy() {
    _disposables.Dispose();
}

void BuildingBase::MaxLevelChagedHandler() {
    bool isLocked = _gameController->IsBuildingLocked(Type());
    SetupBuildingView(isLocked);
    _isUnlocked.SetValue(!isLocked);
}

void BuildingBase::SetupBuildingView(bool isLocked) {
    SetupBuildingBasement(isLocked);
    SetupBuildingMaterial(isLocked);
    if (auto* model = _setup.activeModel.Get()) model->SetActive(!isLocked);
    if (auto* model = _setup.inactiveModel.Get()) model->SetActive(isLocked);
    // Raised last, after the material is set: BuyableBuilding listens to it and puts the locked
    // material back on a building that is unlocked but not yet bought.
    _onBuildingViewUpdate.Execute();
}

void BuildingBase::SetupBuildingBasement(bool isLocked) {
    if (auto* basement = _setup.basement.Get()) basement->SetActive(!isLocked);
}

void BuildingBase::SetupBuildingMaterial(bool isLocked) {
    if (auto* renderer = _setup.meshRenderer.Get())
        renderer->SetMaterial(isLocked ? _setup.lockedMaterial : _setup.unlockedMaterial);
}

// An exit clears the active building only if it is still this one: when zones overlap and the hero
// enters B before leaving A, A's late exit leaves B active.
void BuildingBase::HeroInsideChanged(bool inside) {
    if (inside) {
        _buildings->Active.SetValue(EBuilding::None);
        _buildings->Active.SetValue(Type());
    } else if (_buildings->Active.Value() == Type()) {
        _buildings->Active.SetValue(EBuilding::None);
    }
    _onHeroInteract.Execute(inside);
}

}  // namespace game
