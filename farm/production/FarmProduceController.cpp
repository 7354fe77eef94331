/*
 * Turns crude into products over time, with the profile's amounts as the real count and the piles
 * and texts following them. Initialize has to run before Tick, since it fills the configuration,
 * the capacities and the pile map. Crude enters through LoadCrude or LoadCrudeVisual, Tick eats it
 * at the end of a period and queues products, MakeProduct launches them one by one, and
 * UnloadProduct hands out landed ones. Goods in flight are not in the profile yet; _crudeReserve
 * and _productsInFlight hold them until they land or SettleForQuit counts them early.
 */
#include "farm/production/FarmProduceController.h"

#include "core/config/EMetaTutorStep.h"
#include "core/config/FarmConfig.h"
#include "core/controller/GameEvents.h"
#include "core/profile/BuildingProfile.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "core/profile/TutorialProfile.h"
#include "core/upgrade/IGcUpgrade.h"
#include "core/utils/GameTime.h"
#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "engine/text/EnumNames.h"
#include "farm/buildings/IBuildingBase.h"
#include "farm/goods/Goods.h"
#include "farm/goods/IGoodsSpawner.h"
#include "farm/production/IBuildingProductsView.h"
#include "farm/stacks/IFarmStackFacade.h"
#include "services/RemoteConfig.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

FarmProduceController::Collaborators Resolve(engine::di::Resolver& r) {
    FarmProduceController::Collaborators c;
    c.type = r.Resolve<IBuildingBase>()->Type();
    c.gameEvents = r.TryResolve<GameEvents>();
    c.gameProfile = r.Resolve<GameProfile>();
    c.farmConfig = r.Resolve<FarmConfig>();
    auto remote = r.TryResolve<RemoteConfig>();
    // The controller calls productionTime without testing it, so a default-built config stands in
    // when none is registered.
    if (!remote) remote = std::make_shared<RemoteConfig>();
    c.productionTime = [remote] { return remote->FarmProductionTime; };
    c.view = r.Resolve<IBuildingProductsView>();
    c.gameProfileManager = r.Resolve<IGameProfileManager>();
    c.gcUpgrade = r.Resolve<IGcUpgrade>();
    c.spawner = r.Resolve<IGoodsSpawner>();
    c.stacks = r.ResolveAll<IFarmStackFacade>();
    c.deltaTime = GameTime::DeltaTime;
    return c;
}

}  // namespace

FarmProduceController::FarmProduceController(engine::di::Resolver& resolver)
    : FarmProduceController(Resolve(resolver)) {}

FarmProduceController::FarmProduceController(Collaborators c) : _s(std::move(c)) {}

FarmProduceController::~FarmProduceController() {
    // The subscriptions capture a raw this, so they must end before the members go. Flight
    // callbacks are not among them and check _lifetime instead.
    Dispose();
}

BuildingProfile& FarmProduceController::Profile() const {
    auto& entry = _s.gameProfile->Buildings[_s.type];
    // The entry is a reference into the map, so the new profile is stored there and later calls
    // find the same one.
    if (!entry) entry = std::make_shared<BuildingProfile>(false);
    return *entry;
}

IFarmStackFacade* FarmProduceController::Stack(EGoods type) const {
    auto it = _farmStacks.find(type);
    return it == _farmStacks.end() ? nullptr : it->second;
}

void FarmProduceController::Initialize() {
    auto it = _s.farmConfig->BuildingConfigs.find(_s.type);
    if (it != _s.farmConfig->BuildingConfigs.end())
        _config = it->second;
    else
        engine::Log::Error("FarmConfig.BuildingConfigs has no entry for building {}; it produces nothing",
                           engine::EnumName(_s.type));
    const bool tutorial = _s.type == EBuilding::Henhouse && static_cast<int>(_s.gameProfile->Tutorial->MetaTutorStep) <
                                                                static_cast<int>(EMetaTutorStep::WaitForEgg);
    // Only the first period can be the short one: later restarts of the timer read productionTime.
    _produceTimer = tutorial ? kTutorialPeriod : _s.productionTime();
    SetCapacities();
    if (_s.view) _s.view->SetCrudeAmount(Profile().CrudeAmount.Value());
    if (_s.gcUpgrade) {
        _subscriptions.Add(_s.gcUpgrade->OnBuyUpgrade().Subscribe([this](const std::pair<int, EUpgrade>& bought) {
            if (bought.second == _config.CapacityUpgradeType) SetCapacities();
        }));
    }
    // The map holds raw pointers; _s.stacks keeps the piles alive. If two piles share a type, the
    // later one wins.
    for (auto& stack : _s.stacks) _farmStacks[stack->Type()] = stack.get();
    if (_s.view) {
        // Rebuilds the piles from the saved amounts once the view has loaded. This Push changes
        // only the pile, not the profile, so nothing is counted twice.
        _subscriptions.Add(_s.view->OnLoaded().Subscribe([this] {
            if (auto* crude = Stack(_config.CrudeType))
                for (int i = 0; i < Profile().CrudeAmount.Value(); ++i) crude->Push();
            if (auto* product = Stack(_config.ProductType))
                for (int i = 0; i < Profile().ProductAmount.Value(); ++i) product->Push();
        }));
    }
    // Because of this subscription AddCrude need not refresh the visibility itself.
    _subscriptions.Add(Profile().CrudeAmount.Subscribe([this](int) { RefreshVisibility(); }));
}

void FarmProduceController::Dispose() {
    _subscriptions.Dispose();
}

int FarmProduceController::UpgradeValue(EUpgrade type) const {
    return _s.gcUpgrade && type != EUpgrade::None ? _s.gcUpgrade->GetUpgradeValue(type) : 0;
}

void FarmProduceController::SetCapacities() {
    _crudeCapacity = _productCapacity = UpgradeValue(_config.CapacityUpgradeType);
    if (_s.view) _s.view->SetCrudeMax(_crudeCapacity);
    RefreshVisibility();
}

void FarmProduceController::RefreshVisibility() {
    if (!_s.view) return;
    // With a capacity of 4, 3 crude shows the counter and 4 shows the timer instead; an inactive
    // building shows neither.
    const bool full = Profile().CrudeAmount.Value() == _crudeCapacity;
    _s.view->SetCrudeCounterActive(_isActive && !full);
    _s.view->SetTimerActive(_isActive && full);
}

int FarmProduceController::FreeSpace() const {
    // Flying crude already holds its place: capacity 10 with 6 landed and 3 in flight leaves 1.
    return _crudeCapacity - Profile().CrudeAmount.Value() - _crudeReserve;
}

int FarmProduceController::ProductAmount() const {
    return Profile().ProductAmount.Value();
}

void FarmProduceController::SetActive(bool state) {
    _isActive = state;
    RefreshVisibility();
}

bool FarmProduceController::CanAccept(const Goods* goods) const {
    return goods && Profile().CrudeAmount.Value() != _crudeCapacity && goods->Type() == _config.CrudeType;
}

void FarmProduceController::AddCrude(int delta) {
    auto& crude = Profile().CrudeAmount;
    // The new amount is set before Save, so the save includes it.
    crude.SetValue(crude.Value() + delta);
    if (_s.gameProfileManager) _s.gameProfileManager->Save(false);
    if (_s.view) _s.view->SetCrudeAmount(crude.Value());
}

void FarmProduceController::AddProduct(int delta) {
    auto& product = Profile().ProductAmount;
    product.SetValue(product.Value() + delta);
    if (_s.gameProfileManager) _s.gameProfileManager->Save(false);
}

void FarmProduceController::LoadCrude(Goods* goods) {
    if (!CanAccept(goods)) return;
    // A missing pile only costs the display here; the crude is counted anyway.
    if (auto* crude = Stack(_config.CrudeType)) crude->Push(*goods);
    AddCrude(+1);
}

void FarmProduceController::LoadCrudeVisual(Goods* goods) {
    if (!CanAccept(goods)) return;
    IFarmStackFacade* crude = Stack(_config.CrudeType);
    // Unlike in LoadCrude, no pile means no crude is counted, because the count waits for a
    // landing.
    if (!crude) return;
    ++_crudeReserve;
    crude->PushVisual(*goods, [this, alive = _lifetime.Watch()] {
        // A zero reserve means SettleForQuit has already counted this flight, so a late landing
        // must not add it again.
        if (!alive.IsAlive() || _crudeReserve == 0) return;
        --_crudeReserve;
        AddCrude(+1);
    });
}

Goods* FarmProduceController::UnloadProduct() {
    if (ProductAmount() <= 0) {
        engine::Log::Error("Product out of stock!");
        return nullptr;
    }
    // The count drops before the pile is asked, so the result can still be null when there is no
    // product pile or nothing stands on it.
    AddProduct(-1);
    IFarmStackFacade* product = Stack(_config.ProductType);
    return product ? product->Pop() : nullptr;
}

void FarmProduceController::SetProducePositions(std::vector<glm::vec3> positions) {
    _producePositions = std::move(positions);
    // Keeps the index inside the new list, which may be shorter; for an empty list it becomes 0.
    if (_producePositionIndex >= static_cast<int>(_producePositions.size())) _producePositionIndex = 0;
}

void FarmProduceController::Tick() {
    const float dt = _s.deltaTime ? _s.deltaTime() : 0.0f;
    auto& profile = Profile();
    if (_isActive && profile.CrudeAmount.Value() > 0 && profile.ProductAmount.Value() < _productCapacity) {
        _isProducing.SetValue(true);
        _produceTimer -= dt;
        if (_s.view) _s.view->SetTimerValue(static_cast<int>(std::ceil(_produceTimer)));
        if (_produceTimer <= 0.0f) {
            // Adding the period instead of assigning it carries the overshoot over: a timer at
            // -0.02 with a period of 10 restarts at 9.98.
            _produceTimer += _s.productionTime();
            const int animals = UpgradeValue(_config.SpeedUpgradeType);
            // With 3 crude and 5 animals n is 3, so three crude are eaten; with 8 crude it would
            // be 5.
            const int n = std::min(profile.CrudeAmount.Value(), animals);
            for (int i = 0; i < n; ++i) {
                _productAccumulated += _config.AmountPerAnimalProduce;
                IFarmStackFacade* crude = Stack(_config.CrudeType);
                Goods* eaten = crude ? crude->Pop() : nullptr;
                if (eaten && _s.spawner) _s.spawner->Despawn(*eaten);
                // The count falls even if the pile had nothing to pop, since the profile and not
                // the pile decides how much crude there is.
                AddCrude(-1);
            }
        }
    }
    // This part stands outside the activity test, so products already owed keep coming out after
    // the building is switched off or runs out of crude. At most one leaves per tick, and the
    // delay timer runs only while some are waiting.
    if (_productAccumulated != 0) {
        _animationDelayTimer -= dt;
        if (_animationDelayTimer <= 0.0f) {
            _animationDelayTimer = _config.ProductAnimationDelay;
            --_productAccumulated;
            MakeProduct();
        }
    }
}

void FarmProduceController::MakeProduct() {
    glm::vec3 at(0.0f);
    if (!_producePositions.empty()) {
        at = _producePositions[_producePositionIndex];
        // Feed points are used in turn: with three of them the order is 0, 1, 2, 0. Without any,
        // products spawn at the origin.
        _producePositionIndex = (_producePositionIndex + 1) % static_cast<int>(_producePositions.size());
    }
    IFarmStackFacade* pile = Stack(_config.ProductType);
    if (!_s.spawner || !pile) {
        // No pile to show it on: count it all the same, the player has paid for it.
        AddProduct(+1);
        return;
    }
    Goods& goods = _s.spawner->Spawn(at, _config.ProductType);
    ++_productsInFlight;
    pile->PushVisual(goods, [this, alive = _lifetime.Watch()] {
        // As with crude, a zero count means the quit settlement has already included this product.
        if (!alive.IsAlive() || _productsInFlight == 0) return;
        --_productsInFlight;
        AddProduct(+1);
        _onProductProduce.Execute();
        auto& profile = Profile();
        // A full pile stops the timer in Tick, so it is put back to a whole period for when room
        // appears.
        if (profile.ProductAmount.Value() >= _productCapacity) _produceTimer = _s.productionTime();
        if (profile.CrudeAmount.Value() == 0 || profile.ProductAmount.Value() >= _productCapacity)
            _isProducing.SetValue(false);
    });
    // OnProduced goes out at launch, with the goods still flying; _onProductProduce waits for the
    // landing.
    if (_s.gameEvents) _s.gameEvents->OnProduced.Execute(&goods);
}

void FarmProduceController::SettleForQuit() {
    // The exchange clears the reserve before AddCrude notifies its subscribers, so the same crude
    // is not seen as both landed and in flight.
    if (_crudeReserve > 0) AddCrude(std::exchange(_crudeReserve, 0));
    // Two products flying and three still queued add 5 in one step. Clearing both counters stops
    // Tick from launching the queued ones and the landings from counting again.
    const int pending = _productsInFlight + _productAccumulated;
    _productsInFlight = 0;
    _productAccumulated = 0;
    if (pending > 0) AddProduct(pending);
}

void FarmProduceController::SettleOnQuit(engine::rx::Observable<int> quitRequested) {
    _subscriptions.Add(quitRequested.Subscribe([this](int) {
        SettleForQuit();
        if (_s.gameProfileManager) _s.gameProfileManager->Save(true);
    }));
}

}  // namespace game
