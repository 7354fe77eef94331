/*
 * Runs two separate countdowns in Tick: one takes money packs from the heap and flies them to the
 * farmer, the other passes goods from the backpack to the market controller. Each flying pack is
 * held in _packsInFlight and still counts in the profile's market packs until it is paid. It
 * leaves the map once, either by landing, which leads to Arrived, or through SettleForQuit, so it
 * cannot be paid twice.
 */
#include "farm/market/MarketHeroController.h"

#include "core/config/EBuilding.h"
#include "core/config/FarmConfig.h"
#include "core/controller/GameEvents.h"
#include "core/controller/IGameController.h"
#include "core/profile/GameProfile.h"
#include "core/utils/GameTime.h"
#include "engine/core/GameObject.h"
#include "engine/di/Resolver.h"
#include "farm/buildings/IBuildingBase.h"
#include "farm/goods/Goods.h"
#include "farm/market/IMarketController.h"
#include "farm/money/IMoneyHeapFacade.h"
#include "farm/money/IUiGetRewardEffect.h"
#include "farm/money/Money.h"
#include "hero/avatars/IFarmerBackpack.h"
#include "hero/avatars/IFarmerMoneyLoader.h"
#include "hero/facade/IHeroFarmer.h"
#include "hero/facade/IHeroTrunk.h"

namespace game {

MarketHeroController::MarketHeroController(engine::di::Resolver& r)
    : MarketHeroController([&r] {
          // The lambda runs at once and its result goes to the other constructor, which also fills
          // in deltaTime. What comes from TryResolve may be missing, and its uses below are
          // guarded by checks.
          Collaborators s;
          s.gameEvents = r.Resolve<GameEvents>();
          s.gameProfile = r.Resolve<GameProfile>();
          s.buildingBase = r.Resolve<IBuildingBase>();
          s.farmConfig = r.Resolve<FarmConfig>();
          s.moneyHeap = r.Resolve<IMoneyHeapFacade>();
          // The callback holds the pool weakly, so it does not keep the pool alive; once the pool
          // is gone, a release does nothing.
          if (auto pool = r.TryResolve<Money::Pool>())
              s.releaseMoney = [weak = std::weak_ptr<Money::Pool>(pool)](Money& money) {
                  if (auto p = weak.lock()) p->Despawn(money);
              };
          s.hero = r.Resolve<IHeroFarmer>();
          s.heroTrunk = r.TryResolve<IHeroTrunk>();
          s.marketController = r.Resolve<IMarketController>();
          s.gameController = r.Resolve<IGameController>();
          s.uiGetRewardEffect = r.TryResolve<IUiGetRewardEffect>();
          return s;
      }()) {}

MarketHeroController::MarketHeroController(Collaborators services) : _s(std::move(services)) {
    if (!_s.deltaTime) _s.deltaTime = GameTime::DeltaTime;
}

namespace {

// Creates the market's entry on first use, so callers get a live property even from a profile that
// has none yet.
engine::rx::ReactiveProperty<int>& MarketPacks(GameProfile& profile) {
    auto& entry = profile.Buildings[EBuilding::Market];
    if (!entry) entry = std::make_shared<BuildingProfile>(false);
    return entry->ProductAmount;
}

}  // namespace

void MarketHeroController::Tick() {
    if (!_s.buildingBase->IsHeroInside().Value() || !_s.buildingBase->IsUnlocked().Value()) return;
    const float dt = _s.deltaTime();
    IFarmerMoneyLoader* loader = _s.hero->FarmerMoneyLoader();
    // The profile count includes packs already flying to the farmer, so it can be non-zero while
    // the heap has nothing to pop.
    if (MarketPacks(*_s.gameProfile).Value() != 0 && loader) {
        _unloadMoneyTimer -= dt;
        if (_unloadMoneyTimer <= 0.0f) {
            // Restarts from the full delay without carrying over the overshoot: with a delay of
            // 0.1 and a frame of 0.25, one pack is taken, not two.
            _unloadMoneyTimer = _s.farmConfig->MoneyUnloadDelay;
            // Packs still flying onto the heap cannot be taken yet: try again after the delay.
            if (Money* money = _s.moneyHeap->Pop()) {
                // The number identifies the flight rather than the pack, because a pooled pack can
                // be used again. The entry is stored before the flight starts, so a landing
                // reported at once still finds it.
                const int flight = _nextFlight++;
                _packsInFlight[flight] = money;
                loader->LoadMoneyVisual(*money, [this, alive = _lifetime.Watch(), flight] {
                    // The token is checked before any member is touched, since the flight may
                    // outlast this controller. A flight missing from the map has been settled
                    // already.
                    if (!alive.IsAlive()) return;
                    auto it = _packsInFlight.find(flight);
                    if (it == _packsInFlight.end()) return;
                    Money* landed = it->second;
                    _packsInFlight.erase(it);
                    Arrived(landed);
                });
                if (_s.gameEvents) _s.gameEvents->OnBuyerMoneyTaken.Execute();
            }
        }
    }
    IFarmerBackpack* backpack = _s.hero->FarmerBackpack();
    if (backpack && backpack->Count() > 0) {
        _unloadTimer -= dt;
        if (_unloadTimer <= 0.0f) {
            // Set once for the whole round, so each sellable type gives up to one goods, and the
            // next round waits even if nothing could be handed over.
            _unloadTimer = _s.farmConfig->MarketUnloadDelay;
            for (EGoods type : _s.marketController->AvailableGoods()) {
                if (!backpack->HasGoods(type)) continue;
                Goods* goods = _s.hero->UnloadGoods(type);
                if (!goods) continue;
                _s.marketController->LoadGoodsVisual(*goods);
                if (_s.gameEvents) _s.gameEvents->OnMarketGoodsLoad.Execute(type);
            }
        }
    }
}

void MarketHeroController::Arrived(Money* money) {
    if (money) {
        if (_s.releaseMoney)
            _s.releaseMoney(*money);
        else
            money->GetGameObject().SetActive(false);
    }
    // The pack leaves the profile and its value is credited in the same call, so the two stay in
    // step. The label is optional and does not affect the payment.
    auto& packs = MarketPacks(*_s.gameProfile);
    packs.SetValue(packs.Value() - 1);
    const int value = _s.farmConfig->MoneyInPack;
    _s.gameController->AddSoftCcy(value);
    if (_s.uiGetRewardEffect && _s.heroTrunk)
        _s.uiGetRewardEffect->TweenBillboard(value, _s.heroTrunk->MoneyBillboardsSpawnPos(),
                                             _s.heroTrunk->MoneyBillboardsSpawnOffset());
}

void MarketHeroController::SettleForQuit() {
    // The map is emptied before paying, so a flight that lands later finds no entry and pays
    // nothing. With three packs in flight worth 10 each, the count drops by 3 and 30 is credited.
    auto flying = std::move(_packsInFlight);
    _packsInFlight.clear();
    for (auto& [flight, money] : flying) {
        auto& packs = MarketPacks(*_s.gameProfile);
        packs.SetValue(packs.Value() - 1);
        _s.gameController->AddSoftCcy(_s.farmConfig->MoneyInPack);
    }
}

}  // namespace game
