/*
 * Runs the market from delivery to payout. Goods landing on a pile raise that type's saved count,
 * a buyer's arrival sets a demand, and Tick sells one goods at a time until the demand reaches
 * zero and the queue is told to finish the service. Each sale feeds Accrue, which books full packs
 * in the profile at once and leaves Tick to release them one by one towards the heap. Initialize
 * has to run before goods are loaded, since it fills the type-to-pile map both load methods look
 * up.
 */
#include "farm/market/MarketController.h"

#include "core/config/EBuilding.h"
#include "core/config/FarmConfig.h"
#include "core/config/GoodsConfig.h"
#include "core/controller/GameEvents.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "core/utils/GameTime.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "farm/buildings/IBuildingBase.h"
#include "farm/goods/Goods.h"
#include "farm/market/IMarketQueue.h"
#include "farm/market/IMarketView.h"
#include "farm/money/IMoneyHeapFacade.h"
#include "farm/money/Money.h"
#include "farm/stacks/IFarmStackFacade.h"

#include <algorithm>

namespace game {

MarketController::MarketController(engine::di::Resolver& r)
    : MarketController([&r] {
          Collaborators s;
          s.gameProfile = r.Resolve<GameProfile>();
          s.buildingBase = r.Resolve<IBuildingBase>();
          s.goodsConfig = r.Resolve<GoodsConfig>();
          s.farmConfig = r.Resolve<FarmConfig>();
          s.moneyHeap = r.Resolve<IMoneyHeapFacade>();
          // The pool is optional and held weakly, so a controller that outlives it gets null
          // instead of a pack.
          if (auto pool = r.TryResolve<Money::Pool>())
              s.spawnMoney = [weak = std::weak_ptr<Money::Pool>(pool)](glm::vec3 at) -> Money* {
                  auto p = weak.lock();
                  return p ? &p->Spawn(at) : nullptr;
              };
          s.gameEvents = r.Resolve<GameEvents>();
          s.gcLevel = r.TryResolve<IGcLevel>();
          s.marketQueue = r.Resolve<IMarketQueue>();
          s.view = r.Resolve<IMarketView>();
          s.gameProfileManager = r.TryResolve<IGameProfileManager>();
          s.farmStacks = r.ResolveAll<IFarmStackFacade>();
          return s;
      }()) {}

MarketController::MarketController(Collaborators services) : _s(std::move(services)) {
    if (!_s.deltaTime) _s.deltaTime = GameTime::DeltaTime;
    if (!_s.random) {
        auto random = std::make_shared<engine::Random>(0x3A2'4E7ull);
        _s.random = [random](int n) { return random->Range(0, n); };
    }
}

// Keeps an injected source within [0, n): with n = 3, a returned 3 becomes 2. For n of 1 or less
// the source is not called.
int MarketController::Random(int n) const {
    return n <= 1 ? 0 : std::clamp(_s.random(n), 0, n - 1);
}

engine::rx::ReactiveProperty<int>& MarketController::ProductAmount() {
    auto& entry = _s.gameProfile->Buildings[EBuilding::Market];
    if (!entry) entry = std::make_shared<BuildingProfile>(false);
    return entry->ProductAmount;
}

// A type without an entry gets one at zero, so callers can read or write the count without
// checking first.
engine::rx::ReactiveProperty<int>& MarketController::Content(EGoods type) {
    auto& entry = _s.gameProfile->MarketContent[type];
    if (!entry) entry = std::make_shared<engine::rx::ReactiveProperty<int>>(0);
    return *entry;
}

void MarketController::Initialize() {
    for (const auto& stack : _s.farmStacks)
        if (stack) _farmStacks[stack->Type()] = stack;
    _sellTimer = _s.farmConfig->SellDelay;
    _lifetimeDisposables.Add(_s.marketQueue->OnBuyerArrived().Subscribe([this](const engine::rx::Unit&) {
        _hasBuyer = true;
        CreateDemand();
    }));
    if (_s.gcLevel)
        _lifetimeDisposables.Add(_s.gcLevel->OnLoadingComplete().Subscribe([this](const engine::rx::Unit&) {
            // The piles live on with the platform: rebuilding at every travel would double them.
            if (_rebuilt) return;
            _rebuilt = true;
            Rebuild();
        }));
    _availableGoods.clear();
    for (const auto& stack : _s.farmStacks)
        if (stack) _availableGoods.push_back(stack->Type());
    _lifetimeDisposables.Add(_s.buildingBase->IsUnlocked().Subscribe([this](bool unlocked) { SetActive(unlocked); }));
}

// Restores what stands on the piles and the heap from the saved counts without writing those
// counts; a type with no pile here is skipped.
void MarketController::Rebuild() {
    for (auto& [type, count] : _s.gameProfile->MarketContent) {
        auto pile = _farmStacks.find(type);
        if (!count || pile == _farmStacks.end()) continue;
        for (int i = 0; i < count->Value(); ++i) pile->second->Push();
    }
    for (int i = 0; i < ProductAmount().Value(); ++i) _s.moneyHeap->Push();
}

void MarketController::SetActive(bool state) {
    _s.marketQueue->SetActive(state);
    _isActive = state;
}

void MarketController::CreateDemand() {
    int total = 0;
    for (const auto& [type, pile] : _farmStacks) total += pile->Count();
    // With MaxGoodsDemand = 3 the wish is 1 to 3, then capped by the stock: a wish of 3 with 2
    // goods on the piles becomes 2, and empty piles give 0.
    const int wish = Random(std::max(1, _s.farmConfig->MaxGoodsDemand)) + 1;
    _demand = std::min(wish, total);
}

void MarketController::Landed(EGoods type) {
    auto& content = Content(type);
    content.SetValue(content.Value() + 1);
    if (_s.gameProfileManager) _s.gameProfileManager->Save(false);
    // A buyer who met empty piles has a demand of zero, which Tick does not serve; the next
    // landing draws a new one.
    if (_hasBuyer && _demand == 0) CreateDemand();
}

void MarketController::LoadGoodsVisual(Goods& goods) {
    auto pile = _farmStacks.find(goods.Type());
    if (pile == _farmStacks.end()) return;
    const EGoods type = goods.Type();
    const int flight = _nextFlight++;
    _goodsInFlight[flight] = type;
    // The count rises on landing, not at launch. The lifetime check comes before any member is
    // touched, and erase returns zero for a flight the quit has already counted.
    pile->second->PushVisual(goods, [this, alive = _lifetime.Watch(), flight, type] {
        if (!alive.IsAlive() || !_goodsInFlight.erase(flight)) return;
        Landed(type);
    });
}

void MarketController::LoadGoods(Goods& goods) {
    auto pile = _farmStacks.find(goods.Type());
    if (pile == _farmStacks.end()) return;
    // The given goods itself stands on the pile, so none is left behind in the world.
    pile->second->Push(goods);
    Landed(goods.Type());
}

void MarketController::SettleForQuit() {
    if (_goodsInFlight.empty()) return;
    auto flying = std::move(_goodsInFlight);
    // With the flights gone from the map, a landing callback that still runs finds nothing to
    // erase and cannot count its goods twice.
    _goodsInFlight.clear();
    for (const auto& [flight, type] : flying) {
        auto& content = Content(type);
        content.SetValue(content.Value() + 1);
    }
    if (_s.gameProfileManager) _s.gameProfileManager->Save(true);
}

void MarketController::Tick() {
    if (!_isActive) return;
    const float dt = _s.deltaTime();
    if (_accumulatedReward > 0) {
        // This timer runs only while packs are waiting. It starts at zero, so the first pack
        // leaves on the first active tick that finds one, and later packs keep MoneyUnloadDelay
        // between them.
        _loadMoneyTimer -= dt;
        if (_loadMoneyTimer <= 0.0f) {
            _loadMoneyTimer = _s.farmConfig->MoneyUnloadDelay;
            --_accumulatedReward;
            Money* money = _s.spawnMoney ? _s.spawnMoney(_s.view->MoneySpawnPoint().Position()) : nullptr;
            if (money)
                _s.moneyHeap->PushVisual(*money, [events = _s.gameEvents] {
                    if (events) events->OnMarketMoneyLoad.Execute();
                });
        }
    }
    if (_hasBuyer && _demand != 0) {
        _sellTimer -= dt;
        if (_sellTimer <= 0.0f) Sell();
    }
}

void MarketController::Sell() {
    std::vector<std::shared_ptr<IFarmStackFacade>> stocked;
    for (const auto& stack : _s.farmStacks)
        if (stack && stack->Count() > 0) stocked.push_back(stack);
    // The sell timer stays expired here, so the sale is tried again on each tick until a pile has
    // stock.
    if (stocked.empty()) return;
    const auto& pile = stocked[Random(static_cast<int>(stocked.size()))];
    Goods* goods = pile->Pop();
    if (!goods) return;
    const EGoods type = pile->Type();
    --_demand;
    _s.marketQueue->LoadVisual(*goods);
    auto& content = Content(type);
    content.SetValue(content.Value() - 1);
    if (_s.gameProfileManager) _s.gameProfileManager->Save(false);
    Accrue(type);
    _sellTimer = _s.farmConfig->SellDelay;
    if (_s.gameEvents) _s.gameEvents->OnMarketGoodsSold.Execute(type);
    if (_demand == 0) {
        // Cleared before the queue is called, so an arrival reported during that call would keep
        // its own flag and demand.
        _hasBuyer = false;
        _s.marketQueue->FinishBuyerService();
    }
}

void MarketController::Accrue(EGoods type) {
    auto price = _s.goodsConfig->Goods.find(type);
    // The remainder carries coins between sales: with packs of 5, a price of 7 and 4 left over,
    // the sum 11 gives 2 packs and keeps 1. A type without a configured price adds nothing.
    const int sum = (price == _s.goodsConfig->Goods.end() ? 0 : price->second.Price) + _moneyRemainder;
    const int inPack = std::max(1, _s.farmConfig->MoneyInPack);
    const int packs = sum / inPack;
    _moneyRemainder = sum % inPack;
    if (packs == 0) return;
    auto& amount = ProductAmount();
    // The packs enter the saved amount before they fly, so Rebuild can restore those that had not
    // reached the heap.
    amount.SetValue(amount.Value() + packs);
    if (_s.gameProfileManager) _s.gameProfileManager->Save(false);
    _accumulatedReward += packs;
}

}  // namespace game
