/*
 * Spends soft currency frame by frame while the hero stands in the buy zone, and records the
 * progress in the building's profile. Start takes the remainder from the profile or the price from
 * the configuration and fixes the pay rate. Update waits out the delay, pays, and marks the
 * building bought at zero; it stays idle until Start has completed. The purchase look is applied
 * again after each view update of the base building, which sets the material from the level lock
 * alone.
 */
#include "farm/buildings/BuyableBuilding.h"

#include "core/config/FarmConfig.h"
#include "core/controller/IGameController.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "engine/text/EnumNames.h"
#include "engine/tween/Tweens.h"
#include "farm/buildings/IBuildingBase.h"
#include "farm/buildings/Zone.h"
#include "hero/facade/IHeroPlacement.h"

#include <algorithm>
#include <cmath>

namespace game {

void BuyableBuilding::Inject(engine::di::Resolver& resolver) {
    Construct(Collaborators{resolver.Resolve<IBuildingBase>(), resolver.Resolve<FarmConfig>(),
                            resolver.TryResolve<Money::Pool>(), resolver.Resolve<IHeroPlacement>(),
                            resolver.Resolve<IGameController>(), resolver.Resolve<IGameProfileManager>(),
                            resolver.Resolve<GameProfile>()});
}

BuildingProfile& BuyableBuilding::Profile() const {
    auto& buildings = _s.gameProfile->Buildings;
    auto it = buildings.find(_s.buildingBase->Type());
    if (it == buildings.end() || !it->second) {
        // A profile always holds every building; make the entry rather than fail a frame.
        auto made = std::make_shared<BuildingProfile>(false);
        it = buildings.insert_or_assign(_s.buildingBase->Type(), made).first;
    }
    return *it->second;
}

const engine::rx::ReadOnlyReactiveProperty<bool>& BuyableBuilding::IsBought() const {
    return Profile().IsBought;
}

void BuyableBuilding::Start() {
    if (!_s.buildingBase || !_s.farmConfig || !_s.gameProfile || !_s.gameController || !_s.gameProfileManager) {
        engine::Log::Warning("Buyable building '{}' was never injected; it stays inactive", GetGameObject().Name());
        return;
    }
    BuildingProfile& profile = Profile();
    auto entry = _s.farmConfig->BuildingConfigs.find(_s.buildingBase->Type());
    if (entry == _s.farmConfig->BuildingConfigs.end()) {
        // Configuration data, not a reason to stop the game: the building is simply not for sale.
        engine::Log::Error("FarmConfig.BuildingConfigs has no entry for building {}; it cannot be bought",
                           engine::EnumName(_s.buildingBase->Type()));
        return;
    }
    // A zero remainder on an unbought building means no progress is recorded, so the full price
    // applies. With price 100, an unbought building with 40 recorded resumes at 40, and a bought
    // one keeps its recorded value.
    bool resume = profile.IsBought.Value() || profile.RemainToBuy.Value() != 0;
    _buySoftCcyRemainder = resume ? profile.RemainToBuy.Value() : entry->second.Price;
    _moneyToBuy = std::to_string(_buySoftCcyRemainder);
    // With 40 left and a duration of 4 seconds the rate is 10 per second; a duration of zero or
    // less skips the division and uses the whole remainder as the rate.
    _payAmountBySecond = _s.farmConfig->BuildingBuyDuration > 0.0f
                             ? static_cast<float>(_buySoftCcyRemainder) / _s.farmConfig->BuildingBuyDuration
                             : static_cast<float>(_buySoftCcyRemainder);
    if (Zone* zone = _setup.buyZone.Get())
        _disposables.Add(zone->IsHeroInsideProperty().Subscribe([this](bool inside) {
            // Leaving before the purchase is done restarts the delay, so each return to the zone
            // waits again.
            if (!inside && !Profile().IsBought.Value()) _startBuyingTimer = 0.0f;
        }));
    ApplyPurchaseLook();
    _disposables.Add(_s.buildingBase->OnBuildingViewUpdate().Subscribe([this] { ApplyPurchaseLook(); }));
    _started = true;
}

void BuyableBuilding::OnDestroy() {
    _disposables.Dispose();
}

void BuyableBuilding::ApplyPurchaseLook() {
    bool bought = Profile().IsBought.Value();
    _s.buildingBase->SetupBuildingMaterial(!bought);
    if (auto* block = _setup.buildingPriceBlock.Get()) block->SetActive(!bought);
    if (auto* objects = _setup.boughtBuildingObjects.Get()) objects->SetActive(bought);
}

void BuyableBuilding::Update() {
    if (!_started) return;
    Zone* zone = _setup.buyZone.Get();
    BuildingProfile& profile = Profile();
    if (!zone || !zone->IsHeroInside() || profile.IsBought.Value()) return;
    if (_s.gameController->IsBuildingLocked(_s.buildingBase->Type())) return;

    float dt = GetApplication().GetTime().DeltaTime();
    if (_startBuyingTimer < _s.farmConfig->StartBuyDelay) {
        _startBuyingTimer += dt;
        return;
    }
    // Rounding up makes a positive share cost at least 1, and the cap keeps the remainder from
    // going below zero: at 25 per second and a 0.125 second frame, 3.125 becomes 4, but with 2
    // left only 2 is taken.
    int amount =
        static_cast<int>(std::ceil(std::min(_payAmountBySecond * dt, static_cast<float>(_buySoftCcyRemainder))));
    // A refused payment changes nothing here; the delay stays served and the next frame tries
    // again.
    if (!_s.gameController->TrySpendSoftCcy(amount)) return;
    _buySoftCcyRemainder -= amount;
    _moneyToBuy = std::to_string(_buySoftCcyRemainder);
    if (_buySoftCcyRemainder == 0) {
        profile.IsBought.SetValue(true);
        _s.gameProfileManager->Save(false);
        ApplyPurchaseLook();
    }
    profile.RemainToBuy.SetValue(_buySoftCcyRemainder);
    _moneyLoadAccumulated += amount;
    // The excess carries over: with packs of 10, payments of 4, 4 and 4 reach 12, send one pack
    // and leave 2. Exactly 10 sends none yet.
    if (_moneyLoadAccumulated > _s.farmConfig->MoneyInPack) {
        _moneyLoadAccumulated -= _s.farmConfig->MoneyInPack;
        FlyMoneyPack();
        _s.gameProfileManager->Save(false);
    }
}

void BuyableBuilding::FlyMoneyPack() {
    engine::Transform* target = _setup.moneyLoadPoint.Get();
    if (!_s.moneyPool || !target) return;
    glm::vec3 start = _s.hero->Transform().Position();
    if (auto* height = _setup.moneySpawnVerticalOffsetPoint.Get()) start.y = height->Position().y;
    Money& money = _s.moneyPool->Spawn(start);
    // The flight can outlast the pool or the pack, so the callback keeps neither alive and returns
    // the pack only if both still exist.
    std::weak_ptr<Money::Pool> pool = _s.moneyPool;
    engine::Ref<Money> pack(&money);
    auto jump = engine::tween::DoJump(money.GetTransform(), target->Position(), _s.farmConfig->BuyableTweenHeight, 1,
                                      _s.farmConfig->BuyableTweenDuration);
    jump->SetEase(engine::tween::EEase::Linear);
    jump->OnComplete([pool, pack] {
        auto p = pool.lock();
        if (p && pack.IsAlive()) p->Despawn(*pack);
    });
}

}  // namespace game
