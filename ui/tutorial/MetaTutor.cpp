/*
 * Drives the farm walk-through as a linear state machine whose current step lives in the game
 * profile. Initialize subscribes to game events, and a trigger that finds its own step current
 * calls NextStep. That advances the step, runs its side effect, recomputes the hint wishes and
 * saves. The subscriptions hold this and stay in _disposables until Dispose.
 */
#include "ui/tutorial/MetaTutor.h"

#include "core/config/EGoods.h"
#include "core/config/EScreen.h"
#include "core/config/EUpgrade.h"
#include "core/config/TutorialConfig.h"
#include "core/config/UpgradesConfig.h"
#include "core/controller/GameEvents.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "core/upgrade/IGcUpgrade.h"
#include "engine/core/Log.h"
#include "engine/di/DiError.h"
#include "engine/di/Resolver.h"
#include "farm/goods/Goods.h"
#include "farm/hayloft/IHayloftFacade.h"
#include "hero/avatars/IFarmerBackpack.h"
#include "hero/facade/IHeroFarmer.h"
#include "ui/IUiNavigator.h"

#include <utility>

namespace game {

namespace {

// Turns a DiError into null, so a navigator, hayloft or hero that fails to resolve does not abort
// the constructor. Other exceptions still pass through.
template <typename T>
std::shared_ptr<T> TryFind(engine::di::Resolver& r) {
    try {
        return r.TryResolve<T>();
    } catch (const engine::di::DiError&) {
        return nullptr;
    }
}

using S = EMetaTutorStep;

// Steps advance by enumerator value, so the order of EMetaTutorStep is the order of the
// walk-through and its values must be consecutive. Completed maps to itself, which keeps the cast
// from running past the end.
S After(S step) {
    return step == S::Completed ? S::Completed : static_cast<S>(static_cast<int>(step) + 1);
}

}  // namespace

MetaTutor::MetaTutor(engine::di::Resolver& r) {
    Sources s;
    // The hints controller is requested with Resolve, the other sources with TryResolve or
    // TryFind, so those may be null and are checked before use.
    s.hints = r.Resolve<ITutorialHintsController>();
    s.profileManager = r.TryResolve<IGameProfileManager>();
    s.profile = r.TryResolve<GameProfile>();
    // Falls back to the manager's profile when none is bound directly.
    if (!s.profile && s.profileManager) s.profile = s.profileManager->GetGameProfile();
    s.config = r.TryResolve<TutorialConfig>();
    s.upgrades = r.TryResolve<UpgradesConfig>();
    s.events = r.TryResolve<GameEvents>();
    s.level = r.TryResolve<IGcLevel>();
    s.upgrade = r.TryResolve<IGcUpgrade>();
    s.navigator = TryFind<IUiNavigator>(r);
    s.hayloft = TryFind<IHayloftFacade>(r);
    if (auto farmer = TryFind<IHeroFarmer>(r)) {
        // The hero lives with this scene, as this walk-through does.
        IHeroFarmer* hero = farmer.get();
        // Stores a getter rather than the backpack itself, because the answer changes with the
        // active avatar.
        s.backpack = [hero] { return hero->FarmerBackpack(); };
    }
    _sources = std::move(s);
}

MetaTutor::MetaTutor(Sources sources) : _sources(std::move(sources)) {}

// Without a profile the step reads as None.
EMetaTutorStep MetaTutor::Step() const {
    return _sources.profile ? _sources.profile->Tutorial->MetaTutorStep : S::None;
}

void MetaTutor::Initialize() {
    // Past this check the handlers, NextStep and UpdateHints use hints, profile and config without
    // testing them again. If one is missing, nothing is subscribed and the walk-through stays
    // idle.
    if (!_sources.hints || !_sources.profile || !_sources.config) return;
    // Each trigger moves on from its own step only.
    auto at = [this](S step) { return Step() == step; };
    // With MetaStartFromLevel at 2, level 1 leaves the step at None, while level 2 or any higher
    // one starts the walk-through.
    _disposables.Add(_sources.profile->LevelNumber.Subscribe([this, at](int level) {
        if (at(S::None) && level >= _sources.config->MetaStartFromLevel) NextStep();
    }));
    if (GameEvents* events = _sources.events.get()) {
        // This event is subscribed twice, here for hay and below for the egg; the step check
        // decides which handler may act.
        _disposables.Add(events->OnFarmerBackpackChange.Subscribe([this, at] {
            if (at(S::TakeHay) && BackpackHas(static_cast<int>(EGoods::Hay))) NextStep();
        }));
        _disposables.Add(events->OnCrudeLoaded.Subscribe([this, at](Goods* goods) {
            if (at(S::GiveHay) && goods && goods->Type() == EGoods::Hay) NextStep();
        }));
        _disposables.Add(events->OnProduced.Subscribe([this, at](Goods* goods) {
            if (at(S::WaitForEgg) && goods && goods->Type() == EGoods::Egg) NextStep();
        }));
        _disposables.Add(events->OnFarmerBackpackChange.Subscribe([this, at] {
            if (at(S::TakeEgg) && BackpackHas(static_cast<int>(EGoods::Egg))) NextStep();
        }));
        _disposables.Add(events->OnMarketGoodsLoad.Subscribe([this, at](EGoods type) {
            if (at(S::SellEgg) && type == EGoods::Egg) NextStep();
        }));
        // The first money load in its step, once for the life of the scene.
        _disposables.Add(events->OnMarketMoneyLoad.AsObservable()
                             .First([at](const engine::rx::Unit&) { return at(S::WaitMoney); })
                             .Subscribe([this](const engine::rx::Unit&) { NextStep(); }));
        _disposables.Add(events->OnBuyerMoneyTaken.Subscribe([this, at] {
            if (at(S::TakeMoney)) NextStep();
        }));
    }
    if (_sources.navigator)
        _disposables.Add(_sources.navigator->Screen().Subscribe([this, at](EScreen screen) {
            if (at(S::GoToFarmUpgrade) && screen == EScreen::FarmUpgrade) NextStep();
        }));
    if (_sources.upgrade)
        _disposables.Add(_sources.upgrade->OnBuyUpgrade().Subscribe([this, at](const std::pair<int, EUpgrade>& bought) {
            // Only the kind of upgrade matters; the int in the pair is ignored.
            if (at(S::BuyHenhouseUpgrade) && bought.second == EUpgrade::HenhouseChickenAmount) NextStep();
        }));
    if (_sources.events)
        _disposables.Add(_sources.events->OnCameraHintComplete.Subscribe([this, at](ETutorialHint hint) {
            if (at(S::LookAtNewChicken) && hint == ETutorialHint::LookAtNewChicken) NextStep();
        }));
    // The farm hints come back after every island load.
    if (_sources.level)
        _disposables.Add(_sources.level->OnLoadingComplete().Subscribe([this](const engine::rx::Unit&) {
            // Wishes are rebuilt from the saved step, so a walk-through resumed midway gets its
            // hints back.
            if (Step() != S::Completed) UpdateHints();
        }));
}

void MetaTutor::NextStep() {
    TutorialProfile& tutorial = *_sources.profile->Tutorial;
    if (tutorial.MetaTutorStep == S::Completed) return;
    // Stored before the side effects below, so a trigger they set off synchronously compares
    // against the new step and cannot advance the old one twice.
    tutorial.MetaTutorStep = After(tutorial.MetaTutorStep);
    switch (tutorial.MetaTutorStep) {
        case S::TakeHay:
            if (_sources.hayloft) _sources.hayloft->Load(StartHay);
            break;
        case S::GoToFarmUpgrade: {
            // Enough gems for the chicken upgrade's second level.
            int price = -1;
            // The price stays -1 when the config, the upgrade or its second level is missing. A
            // price of 0 is valid, hence the test for >= 0 below.
            if (const UpgradesConfig* upgrades = _sources.upgrades.get()) {
                auto it = upgrades->Upgrades.find(EUpgrade::HenhouseChickenAmount);
                // Levels is indexed from zero, so Levels[1] needs at least two entries.
                if (it != upgrades->Upgrades.end() && it->second.Levels.size() > 1) price = it->second.Levels[1].Price;
            }
            if (price >= 0)
                _sources.profile->HardCurrency.SetValue(_sources.profile->HardCurrency.Value() + price);
            else
                engine::Log::Error("Upgrades: HenhouseChickenAmount has no level 1 price for the farm tutorial");
            break;
        }
        case S::LookAtNewChicken:
            // Done before UpdateHints wishes for the camera hint of this same step.
            if (_sources.navigator) _sources.navigator->Open(EScreen::None);
            break;
        default:
            break;
    }
    UpdateHints();
    // Comes last, so the save follows both the new step and any gems granted with it.
    Save();
}

// Each wish is computed afresh from the step, so leaving a step clears its hint without separate
// code. ToHenhouse and ToMarket each serve two steps. A step matching no line, such as WaitForEgg
// or WaitMoney, turns all six off.
void MetaTutor::UpdateHints() {
    const S step = Step();
    ITutorialHintsController& hints = *_sources.hints;
    hints.SetActiveDontRefresh(ETutorialHint::ToHayloft, step == S::TakeHay);
    hints.SetActiveDontRefresh(ETutorialHint::ToHenhouse, step == S::GiveHay || step == S::TakeEgg);
    hints.SetActiveDontRefresh(ETutorialHint::ToMarket, step == S::SellEgg || step == S::TakeMoney);
    hints.SetActiveDontRefresh(ETutorialHint::ToFarmUpgrade, step == S::GoToFarmUpgrade);
    hints.SetActiveDontRefresh(ETutorialHint::BuyHenhouseUpgrade, step == S::BuyHenhouseUpgrade);
    hints.SetActiveDontRefresh(ETutorialHint::LookAtNewChicken, step == S::LookAtNewChicken);
    // One refresh after the batch keeps half-updated wishes from being shown.
    hints.RefreshHints();
}

void MetaTutor::Save() {
    // Without a profile manager the step still advances, but this class does not save it.
    if (_sources.profileManager) _sources.profileManager->Save(false);
}

bool MetaTutor::BackpackHas(int goodsType) const {
    // Fetched anew on each call; a missing getter or a null backpack counts as not holding the
    // goods.
    IFarmerBackpack* backpack = _sources.backpack ? _sources.backpack() : nullptr;
    return backpack && backpack->HasGoods(static_cast<EGoods>(goodsType));
}

}  // namespace game
