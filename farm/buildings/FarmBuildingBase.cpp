/*
 * Connects an animal building's upgrades, lock state and zones to its production controller. Start
 * reads the configuration and subscribes; unlocking and purchases of the two upgrades then end in
 * UpdateAnimals, which passes the active animals' feed positions to the controller, while a
 * production change only switches the animals' feeding state. Update moves goods between the hero
 * and the controller with one timer per direction, and does nothing until Start has got past its
 * checks.
 */
#include "farm/buildings/FarmBuildingBase.h"

#include "core/config/FarmConfig.h"
#include "core/controller/GameEvents.h"
#include "core/upgrade/IGcUpgrade.h"
#include "core/utils/GameTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "engine/render/MeshRenderer.h"
#include "engine/text/EnumNames.h"
#include "farm/animals/AnimalFacade.h"
#include "farm/buildings/IBuildingBase.h"
#include "farm/buildings/Zone.h"
#include "farm/layout/RendererBounds.h"
#include "farm/production/FarmProduceController.h"
#include "hero/avatars/IFarmerBackpack.h"
#include "hero/facade/IHeroFarmer.h"

#include <algorithm>

namespace game {

void FarmBuildingBase::Inject(engine::di::Resolver& r) {
    Construct(Collaborators{r.Resolve<IHeroFarmer>(), r.Resolve<FarmConfig>(), r.Resolve<IBuildingBase>(),
                            r.Resolve<IGcUpgrade>(), r.Resolve<IFarmProduceController>(), r.TryResolve<GameEvents>(),
                            nullptr});
}

void FarmBuildingBase::Construct(Collaborators services) {
    _s = std::move(services);
    // Inject leaves the clock empty, so the game's own delta time is used; a caller of Construct
    // can supply another.
    if (!_s.deltaTime) _s.deltaTime = GameTime::DeltaTime;
}

// Null covers an index past the end as well as a reference that yields no animal, so callers test
// only the pointer.
AnimalFacade* FarmBuildingBase::Animal(std::size_t i) const {
    return i < _setup.animals.size() ? _setup.animals[i].Animal.Get() : nullptr;
}

int FarmBuildingBase::ActiveAnimals() const {
    int active = 0;
    for (std::size_t i = 0; i < _setup.animals.size(); ++i)
        if (AnimalFacade* animal = Animal(i); animal && animal->IsAcitve()) ++active;
    return active;
}

bool FarmBuildingBase::IsUnlocked() const {
    return _s.buildingBase->IsUnlocked().Value();
}

void FarmBuildingBase::Start() {
    if (!_s.buildingBase || !_s.farmProduceController || !_s.gcUpgrade || !_s.farmConfig) {
        engine::Log::Warning("Animal building '{}' was never injected; it stays inactive", GetGameObject().Name());
        return;
    }
    if (auto* bounds = _setup.animalWalkBounds.Get()) {
        glm::vec3 min(0.0f), max(0.0f);
        // The area is the box seen from above, as a corner and a size on X and Z: min (-2, 1) and
        // max (4, 5) give corner (-2, 1) and size (6, 4).
        if (RendererWorldBounds(*bounds, min, max)) _walkBounds = {{min.x, min.z}, {max.x - min.x, max.z - min.z}};
    }
    auto it = _s.farmConfig->BuildingConfigs.find(_s.buildingBase->Type());
    if (it != _s.farmConfig->BuildingConfigs.end()) _config = it->second;
    // Scene data: a building that produces needs somewhere for its products to appear.
    if (_setup.animals.empty())
        engine::Log::Error("Scene data: animal building {} ('{}') has no animals; it produces nowhere",
                           engine::EnumName(_s.buildingBase->Type()), GetGameObject().Name());
    _started = true;
    _disposables.Add(_s.buildingBase->IsUnlocked().Subscribe([this](bool unlocked) {
        if (unlocked) Unlock();
    }));
    UpdateAnimals();
    _disposables.Add(_s.gcUpgrade->OnBuyUpgrade().Subscribe([this](const std::pair<int, EUpgrade>& bought) {
        if (bought.second == _config.SpeedUpgradeType) UpdateAnimals();
        if (bought.second == _config.CapacityUpgradeType) UpdateCapacityViews();
    }));
    _disposables.Add(
        _s.farmProduceController->IsProducing().Subscribe([this](bool producing) { SetFeedTime(producing); }));
    UpdateCapacityViews();
}

void FarmBuildingBase::OnDestroy() {
    _disposables.Dispose();
}

void FarmBuildingBase::Unlock() {
    if (auto* objects = _setup.boughtBuildingObjects.Get()) objects->SetActive(true);
    if (auto* title = _setup.lockedTitle.Get()) title->SetActive(false);
    _s.farmProduceController->SetActive(true);
    UpdateAnimals();
}

void FarmBuildingBase::SetFeedTime(bool producing) {
    for (std::size_t i = 0; i < _setup.animals.size(); ++i)
        if (AnimalFacade* animal = Animal(i); animal && animal->IsAcitve()) animal->SetFeedTimeState(producing);
}

// Brings the active animals up to the upgrade value and never turns one off. With a value of 3 and
// animals 0 and 1 active, only index 2 is activated; a locked building counts as 0.
void FarmBuildingBase::UpdateAnimals() {
    const int count = IsUnlocked() && _config.SpeedUpgradeType != EUpgrade::None
                          ? _s.gcUpgrade->GetUpgradeValue(_config.SpeedUpgradeType)
                          : 0;
    const bool producing = _s.farmProduceController->IsProducing().Value();
    for (std::size_t i = 0; i < _setup.animals.size(); ++i) {
        AnimalFacade* animal = Animal(i);
        if (!animal || static_cast<int>(i) >= count || animal->IsAcitve()) continue;
        animal->ActivateAnimal(_walkBounds, _setup.animals[i].FeedPoint.Get());
        // SetFeedTime skips inactive animals, so one activated in the middle of production has to
        // be told the current state here.
        animal->SetFeedTimeState(producing);
    }
    if (_setup.animals.empty()) return;
    std::vector<glm::vec3> positions;
    for (std::size_t i = 0; i < _setup.animals.size(); ++i) {
        AnimalFacade* animal = Animal(i);
        engine::Transform* feed = _setup.animals[i].FeedPoint.Get();
        // Only active animals with a feed point count, so the list passed on can be empty, for
        // instance before the first animal is active.
        if (animal && animal->IsAcitve() && feed) positions.push_back(feed->Position());
    }
    _s.farmProduceController->SetProducePositions(std::move(positions));
}

void FarmBuildingBase::UpdateCapacityViews() {
    const float p = _config.CapacityUpgradeType != EUpgrade::None
                        ? _s.gcUpgrade->GetUpgradeProgressRate(_config.CapacityUpgradeType)
                        : 0.0f;
    // The trough gets the raw rate as a percentage, while the scale and the pile below use the
    // rate clamped to 0..1: a rate of 0.5 with a scale range of 1 to 3 gives weight 50 and Z scale
    // 2.
    _troughWeights.SetWeight(0, p * 100.0f);
    if (_setup.crudeTrough) _setup.crudeTrough(_troughWeights);
    const float t = std::clamp(p, 0.0f, 1.0f);
    if (auto* container = _setup.feedPointsContainer.Get()) {
        glm::vec3 scale = container->LocalScale();
        const glm::vec2 range = _setup.feedPointsContainerScale;
        scale.z = range.x + t * (range.y - range.x);
        container->SetLocalScale(scale);
    }
    engine::Transform* stack = _setup.crudeStack.Get();
    engine::Transform* min = _setup.crudeStackMinContainerPoint.Get();
    engine::Transform* max = _setup.crudeStackMaxContainerPoint.Get();
    if (stack && min && max) stack->SetPosition(min->Position() + t * (max->Position() - min->Position()));
    // The feed points moved with their container: products appear where the animals now eat.
    UpdateAnimals();
}

void FarmBuildingBase::Update() {
    if (!_started) return;
    const float dt = _s.deltaTime();
    IFarmerBackpack* backpack = _s.hero ? _s.hero->FarmerBackpack() : nullptr;
    Zone* load = _setup.loadZone.Get();
    if (load && load->IsHeroInside() && backpack && backpack->HasGoods(_config.CrudeType) &&
        _s.farmProduceController->FreeSpace() > 0 && IsUnlocked()) {
        // The timer runs only while every condition above holds, and otherwise keeps its value. It
        // starts at zero, so the first crude goes over at once; with a delay of 0.2 the next
        // follows after about 0.2 seconds of counted time.
        _loadTimer -= dt;
        if (_loadTimer <= 0.0f) {
            _loadTimer = _s.farmConfig->GoodsUnloadDelay;
            if (Goods* goods = _s.hero->UnloadGoods(_config.CrudeType)) {
                _s.farmProduceController->LoadCrudeVisual(goods);
                if (_s.gameEvents) _s.gameEvents->OnCrudeLoaded.Execute(goods);
            }
        }
    }
    backpack = _s.hero ? _s.hero->FarmerBackpack() : nullptr;
    Zone* unload = _setup.unloadZone.Get();
    if (unload && unload->IsHeroInside() && _s.farmProduceController->ProductAmount() > 0 && backpack &&
        backpack->FreeSpace() > 0) {
        _unloadTimer -= dt;
        if (_unloadTimer <= 0.0f) {
            _unloadTimer = _s.farmConfig->GoodsUnloadDelay;
            // Free space was checked before taking the product, because once it leaves the
            // controller the hero has to hold it.
            if (Goods* goods = _s.farmProduceController->UnloadProduct()) _s.hero->LoadGoodsVisual(*goods);
        }
    }
}

}  // namespace game
