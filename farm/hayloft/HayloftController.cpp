/*
 * Keeps three things in step: the hay amount in the profile, the visible stack and the counter.
 * Initialize rebuilds the stack from the saved amount, then subscribes, so later amount changes
 * refresh the counter and the full flag. Tick hands hay to the farmer through UnloadProduct, while
 * LoadVisual and Load bring hay in; each of these changes to the amount is followed by a save
 * request.
 */
#include "farm/hayloft/HayloftController.h"

#include "core/config/EAvatar.h"
#include "core/config/EBuilding.h"
#include "core/config/EUpgrade.h"
#include "core/config/FarmConfig.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "core/upgrade/IGcUpgrade.h"
#include "core/utils/GameTime.h"
#include "engine/di/Resolver.h"
#include "farm/buildings/Buildings.h"
#include "farm/buildings/IBuildingBase.h"
#include "farm/hayloft/IHayloftView.h"
#include "farm/stacks/IFarmStackFacade.h"
#include "hero/avatars/IFarmerBackpack.h"
#include "hero/facade/IHeroFarmer.h"

namespace game {

HayloftController::HayloftController(engine::di::Resolver& r)
    : HayloftController(Collaborators{r.Resolve<GameProfile>(), r.Resolve<IBuildingBase>(), r.Resolve<IHayloftView>(),
                                      r.Resolve<FarmConfig>(), r.Resolve<Buildings>(), r.Resolve<IFarmStackFacade>(),
                                      r.Resolve<IGcUpgrade>(), r.Resolve<IHeroFarmer>(),
                                      r.Resolve<IGameProfileManager>(), nullptr}) {}

HayloftController::HayloftController(Collaborators services) : _s(std::move(services)) {
    if (!_s.deltaTime) _s.deltaTime = GameTime::DeltaTime;
}

engine::rx::ReactiveProperty<int>& HayloftController::ProductAmount() {
    auto& entry = _s.gameProfile->Buildings[EBuilding::Hayloft];
    // The entry is created on first access, so callers get a usable reference even from a profile
    // without a hayloft.
    if (!entry) entry = std::make_shared<BuildingProfile>(false);
    return entry->ProductAmount;
}

int HayloftController::Capacity() const {
    return _s.gcUpgrade->GetUpgradeValue(EUpgrade::HayloftCapacity);
}

void HayloftController::UpdateIsFull() {
    // Load has no capacity test, so the amount can pass the limit: 12 of 10 still counts as full.
    _isFull.SetValue(ProductAmount().Value() >= Capacity());
}

void HayloftController::Initialize() {
    _s.view->SetMax(Capacity());
    for (int i = 0; i < ProductAmount().Value(); ++i) _s.hayStack->Push();
    _lifetimeDisposables.Add(_s.gcUpgrade->OnBuyUpgrade().Subscribe([this](const std::pair<int, EUpgrade>& bought) {
        if (bought.second != EUpgrade::HayloftCapacity) return;
        _s.view->SetMax(Capacity());
        UpdateIsFull();
    }));
    _lifetimeDisposables.Add(ProductAmount().Subscribe([this](int amount) {
        _s.view->SetAmount(amount);
        _s.view->SetCounterHeight(_s.hayStack->Height());
        UpdateIsFull();
    }));
}

void HayloftController::Tick() {
    bool farmerHere =
        _s.buildings->Active.Value() == EBuilding::Hayloft && _s.gameProfile->AcitveAvatar.Value() == EAvatar::Farmer;
    IFarmerBackpack* backpack = _s.hero->FarmerBackpack();
    if (!farmerHere || !_s.buildingBase->IsUnlocked().Value() || !backpack || backpack->FreeSpace() <= 0 ||
        ProductAmount().Value() <= 0)
        return;
    // Time runs only while all the tests above pass, so leaving freezes the wait. The timer starts
    // at zero, which lets the very first hay through at once; afterwards it restarts from the full
    // delay and drops any overshoot.
    _unloadTimer -= _s.deltaTime();
    if (_unloadTimer > 0.0f) return;
    _unloadTimer = _s.farmConfig->HayUnloadDelay;
    if (Goods* goods = UnloadProduct()) _s.hero->LoadGoodsVisual(*goods);
}

Goods* HayloftController::UnloadProduct() {
    auto& amount = ProductAmount();
    if (amount.Value() <= 0) return nullptr;
    amount.SetValue(amount.Value() - 1);
    _s.gameProfileManager->Save(false);
    return _s.hayStack->Pop();
}

bool HayloftController::LoadVisual(Goods& goods, std::function<void()> callback) {
    if (ProductAmount().Value() >= Capacity()) return false;
    _s.hayStack->PushVisual(goods, [this, alive = _lifetime.Watch(), callback = std::move(callback)] {
        // The goods may land after this controller is gone, so the token is tested before any
        // member is touched through `this`.
        if (!alive.IsAlive()) return;
        auto& amount = ProductAmount();
        amount.SetValue(amount.Value() + 1);
        _s.gameProfileManager->Save(false);
        if (callback) callback();
    });
    return true;
}

void HayloftController::Load(int count) {
    if (count <= 0) return;
    // The stack grows before the amount changes because the amount's subscriber reads Height():
    // loading 3 onto 5 makes three pushes, then one change to 8 and one save.
    for (int i = 0; i < count; ++i) _s.hayStack->Push();
    auto& amount = ProductAmount();
    amount.SetValue(amount.Value() + count);
    _s.gameProfileManager->Save(false);
}

}  // namespace game
