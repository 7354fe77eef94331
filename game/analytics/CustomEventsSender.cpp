/*
 * Turns game happenings into analytics events: it subscribes to the level, island, buildings,
 * upgrades, trolley, offers, market and boosts, and passes what they report to the gameplay and
 * metaplay senders. Initialize does the wiring in themed groups, and a group whose source is
 * absent is skipped. One-time events are guarded by flags in the profile's Analitics record, which
 * are saved so that they hold across runs, while per-level and per-run guards live in this object.
 * Subscriptions last until Dispose, except the trolley's, which are renewed after each level load.
 */
#include "game/analytics/CustomEventsSender.h"

#include "core/config/EBoostMode.h"
#include "core/config/EBuilding.h"
#include "core/config/EGrass.h"
#include "core/config/EUpgrade.h"
#include "core/config/EUpgradeBuyType.h"
#include "core/config/FeatureFlagsConfig.h"
#include "core/config/GrassTypesConfig.h"
#include "core/controller/GameEvents.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "core/upgrade/IGcUpgrade.h"
#include "engine/di/DiError.h"
#include "engine/di/Resolver.h"
#include "engine/text/rounding.h"
#include "farm/buildings/Buildings.h"
#include "farm/unload/IUnloadBuildingFacade.h"
#include "game/analytics/GameplayAnalytics.h"
#include "game/analytics/MetaplayAnalytics.h"
#include "hero/boosts/IBoosterFacade.h"
#include "hero/boosts/IBoosterSpawner.h"
#include "hero/boosts/IBoostsManager.h"
#include "hero/facade/IHeroTrunk.h"
#include "sdk/analytics/GameEventsAnalytics.h"
#include "services/IRemoteConfigManager.h"
#include "services/RemoteConfig.h"
#include "ui/IUiNavigator.h"
#include "ui/store/IUiPopupOfferScreen.h"
#include "world/hub/IIslandProxy.h"
#include "world/hub/ITrolleyBuilding.h"

#include <climits>

namespace game {
namespace {

// A context without the part (or with several) answers none.
template <typename T>
std::shared_ptr<T> Find(engine::di::Resolver& r) {
    try {
        return r.TryResolve<T>();
    } catch (const engine::di::DiError&) {
        return nullptr;
    }
}

// Any field may come back null, which is why the wiring and the handlers test a part before using
// it.
CustomEventsSender::Deps FromResolver(engine::di::Resolver& r) {
    CustomEventsSender::Deps d;
    d.profile = Find<GameProfile>(r);
    d.profiles = Find<IGameProfileManager>(r);
    // Only a raw pointer is kept, so the component's owner has to keep it alive for as long as
    // events can arrive here.
    if (auto gameplay = Find<GameplayAnalytics>(r)) d.gameplay = gameplay.get();
    if (auto metaplay = Find<MetaplayAnalytics>(r)) d.metaplay = metaplay.get();
    d.level = Find<IGcLevel>(r);
    d.upgrades = Find<IGcUpgrade>(r);
    d.island = Find<IIslandProxy>(r);
    d.unload = Find<IUnloadBuildingFacade>(r);
    d.buildings = Find<Buildings>(r);
    d.navigator = Find<IUiNavigator>(r);
    d.hero = Find<IHeroTrunk>(r);
    d.boosts = Find<IBoostsManager>(r);
    d.boosterSpawner = Find<IBoosterSpawner>(r);
    d.remote = Find<IRemoteConfigManager>(r);
    d.features = Find<FeatureFlagsConfig>(r);
    d.grassTypes = Find<GrassTypesConfig>(r);
    d.popupOffer = Find<IUiPopupOfferController>(r);
    d.gameEvents = Find<GameEvents>(r);
    return d;
}

// The upgrades whose purchase can complete a driver cycle. OnBuyUpgrade uses this to avoid
// reporting a completed cycle again when, say, TrunkSize is bought while the driver's upgrades are
// already at their maximum.
bool IsDriverCycleUpgrade(EUpgrade type) {
    return type == EUpgrade::SawCount || type == EUpgrade::ProngsCount || type == EUpgrade::RotationSpeed;
}

}  // namespace

CustomEventsSender::CustomEventsSender(engine::di::Resolver& resolver) : CustomEventsSender(FromResolver(resolver)) {}

// The fallback lookup happens once, here. A component that is still missing stays null, and its
// events are then dropped.
CustomEventsSender::CustomEventsSender(Deps deps) : _d(std::move(deps)) {
    // The main scene's components, when the context did not hand them over.
    if (!_d.gameplay) _d.gameplay = GameplayAnalytics::Instance();
    if (!_d.metaplay) _d.metaplay = MetaplayAnalytics::Instance();
}

CustomEventsSender::~CustomEventsSender() {
    Dispose();
}

// The handlers capture this object, so their subscriptions must end before it does. The destructor
// calls this too, which covers an owner that never disposed it.
void CustomEventsSender::Dispose() {
    _island.Dispose();
    _lifetime.Dispose();
}

void CustomEventsSender::Save() {
    if (_d.profiles) _d.profiles->Save();
}

// Nothing is wired without a profile and its Analitics record. The handlers rely on this and
// dereference both without checking.
void CustomEventsSender::Initialize() {
    if (!_d.profile || !_d.profile->Analitics) return;
    WireBaseEvents();
    WireFirstTimeEvents();
    WireUpgradeEvents();
    WireTrolleyEvents();
    WireOfferEvents();
    WireFarmEvents();
    if (_d.features && _d.features->WithBoosterSystem && _d.remote) {
        // Boost events wait for the remote config because it decides whether the booster system is
        // on. A missing config or a Disabled mode leaves the wired flag unset, so a later ready
        // signal can still wire them.
        _d.remote->OnConfigReady()
            .Subscribe([this](ERemoteConfigState) {
                // Wired once: a second wiring would send every boost event twice.
                auto config = _d.remote->GetRemoteConfig();
                if (_boostsWired || !config || config->BoosteSystemMode == EBoostMode::Disabled) return;
                _boostsWired = true;
                WireBoostEvents();
            })
            .AddTo(_lifetime);
    }
}

// --- 1. base events ----------------------------------------------------------------------------

void CustomEventsSender::WireBaseEvents() {
    if (_d.level) {
        _d.level->OnLoadingComplete()
            .Subscribe([this] {
                // Loading completes for every level, but the game becomes ready only once per run.
                // The start-or-continue event below has no such guard and goes out on each load.
                if (_gameReadySent) return;
                _gameReadySent = true;
                sdk::CommonEvents::NotifyGameReady();
            })
            .AddTo(_lifetime);
        _d.level->OnLoadingComplete()
            .Subscribe([this] {
                if (_d.gameplay) _d.gameplay->SendLevelStartOrContinueEvent();
            })
            .AddTo(_lifetime);
        // Travel fires before the level number changes: the level being left is reported.
        _d.level->OnTravel()
            .Subscribe([this](int) {
                if (!_d.gameplay) return;
                // Stars separate a finished level from an abandoned one: a level left with 2 stars
                // sends the finish event, one left with 0 sends the leave event. If the profile
                // cannot give its current level, the throw is caught and counts as 0 stars.
                int stars = 0;
                try {
                    if (auto current = _d.profile->CurrentLevel()) stars = current->Stars.Value();
                } catch (const std::logic_error&) {
                    stars = 0;
                }
                if (stars != 0)
                    _d.gameplay->SendLevelFinishEvent();
                else
                    _d.gameplay->SendLevelLeaveEvent();
            })
            .AddTo(_lifetime);
    }
    // Once per level: the first cut texels tell whether the grass is too hard for the hero.
    _d.profile->LevelNumber.Subscribe([this](int) { _isFirstGrassMoewedOnLevel = false; }).AddTo(_lifetime);
    if (_d.island) {
        _d.island->ErasedOne()
            .Subscribe([this](const ErasedTexel&) {
                if (_isFirstGrassMoewedOnLevel) return;
                ++_firstGrassMoewCounter;
                // The verdict waits until more than twice EraseCountToDebuff texels are cut, which
                // gives the struggle state time to settle. With a value of 5, the 11th texel
                // decides. Without grass data the limit is 0 and the first texel decides.
                const int limit = _d.grassTypes ? _d.grassTypes->EraseCountToDebuff : 0;
                if (_firstGrassMoewCounter <= 2 * limit) return;
                // Marked as done before the struggle check, so a level whose first grass was soft
                // enough sends nothing later, even if the hero struggles on other grass.
                _isFirstGrassMoewedOnLevel = true;
                _firstGrassMoewCounter = 0;
                if (_d.hero && _d.hero->IsStruggle().Value() && _d.gameplay) _d.gameplay->SendFirstGrassTooHard();
            })
            .AddTo(_lifetime);
    }
    if (_d.level) _d.level->OnLevelProgressChange().Subscribe([this](float p) { OnLevelProgress(p); }).AddTo(_lifetime);
}

// Reports mowing progress in even steps, on level 1 only. The next step is the count already sent
// plus one, times the multiplicity. If the multiplicity is 0.1 and two steps were sent, a change
// to 0.55 reports 30, and 40 follows on the next change.
void CustomEventsSender::OnLevelProgress(float progress) {
    if (_d.profile->LevelNumber.Value() != 1) return;
    // One step per change at most: a jump catches up over the next changes.
    const float step = static_cast<float>(_progressPercentCounter + 1) * PROGRESS_PERSENT_MULTIPLICITY;
    if (progress < step) return;
    ++_progressPercentCounter;
    // Rounded because a float step such as 0.3 times 100 need not come out as exactly 30.
    if (_d.gameplay) _d.gameplay->SendGrassMowPercent(engine::RoundToInt(step * 100.0f));
}

// --- 2. first-time events ----------------------------------------------------------------------

void CustomEventsSender::WireFirstTimeEvents() {
    if (_d.island) {
        _d.island->ErasedOne()
            .Subscribe([this](const ErasedTexel& texel) { OnErased(texel.type == EGrass::Yellow); })
            .AddTo(_lifetime);
    }
    if (_d.unload) {
        _d.unload->OnHeroStartUpload()
            .Subscribe([this] {
                if (_d.profile->LevelNumber.Value() != 1) return;
                AnaliticsProfile& a = *_d.profile->Analitics;
                // Raised before sending, so the first use is reported as number 1. The progress
                // goes along as a whole percent: 0.37 is sent as 37.
                ++a.UseUnloadCounter;
                const float progress = _d.level ? _d.level->CurrentProgress() : 0.0f;
                if (_d.gameplay)
                    _d.gameplay->SendUseUnloadBuilding(a.UseUnloadCounter, engine::RoundToInt(progress * 100.0f));
                Save();
            })
            .AddTo(_lifetime);
    }
    if (_d.buildings) {
        _d.buildings->Active.Subscribe([this](EBuilding b) { OnActiveBuilding(static_cast<int>(b)); }).AddTo(_lifetime);
    }
    if (_d.level) {
        _d.level->OnTravel()
            .Subscribe([this](int) {
                AnaliticsProfile& a = *_d.profile->Analitics;
                // The flag is true once the first travel has happened, not while it is still to
                // come. The other first-time flags read the same way.
                if (a.IsFirstTravel) return;
                a.IsFirstTravel = true;
                if (_d.gameplay) _d.gameplay->Send(GameplayAnalytics::FirstMapTravel);
                Save();
            })
            .AddTo(_lifetime);
    }
    if (_d.upgrades) {
        _d.upgrades->OnBuyUpgrade()
            .Subscribe([this](const std::pair<int, EUpgrade>&) {
                AnaliticsProfile& a = *_d.profile->Analitics;
                if (a.IsBoughtFirstUpgrade) return;
                a.IsBoughtFirstUpgrade = true;
                if (_d.gameplay) _d.gameplay->Send(GameplayAnalytics::FirstBuyUpgrade);
                Save();
            })
            .AddTo(_lifetime);
    }
}

// Runs for every erased texel, so the flags keep both sending and saving down to the first time.
// The two checks are independent: if the very first texel is yellow, both events go out.
void CustomEventsSender::OnErased(bool isYellow) {
    AnaliticsProfile& a = *_d.profile->Analitics;
    if (!a.IsMowed) {
        a.IsMowed = true;
        if (_d.gameplay) _d.gameplay->Send(GameplayAnalytics::PlayerFirstMow);
        Save();
    }
    if (isYellow && !a.IsMowedYellowGrass) {
        a.IsMowedYellowGrass = true;
        if (_d.gameplay) _d.gameplay->Send(GameplayAnalytics::PlayerFirstMowYellowGrass);
        Save();
    }
}

// Handles a change of the active building. The first-open events go out once per profile, while
// the upgrade building's use event is repeated on each opening during level 1.
void CustomEventsSender::OnActiveBuilding(int building) {
    AnaliticsProfile& a = *_d.profile->Analitics;
    const auto b = static_cast<EBuilding>(building);
    if (b == EBuilding::Upgrade) {
        if (!a.IsFirstOpenUpgrade) {
            a.IsFirstOpenUpgrade = true;
            if (_d.gameplay) _d.gameplay->Send(GameplayAnalytics::FirstOpenUpgrade);
            Save();
        }
        if (_d.profile->LevelNumber.Value() == 1 && _d.upgrades) {
            // The cheapest next level among the hero's upgrades the profile holds; none: no event.
            int lowest = INT_MAX;
            for (EUpgrade type : {EUpgrade::SawCount, EUpgrade::ProngsCount, EUpgrade::RotationSpeed,
                                  EUpgrade::TrunkSize, EUpgrade::WheelCount}) {
                // The profile may hold only some of these upgrades, and the price is asked only
                // for those it has. With next prices of 50, 30 and 80 the event carries 30.
                if (!_d.profile->Upgrades.count(type)) continue;
                lowest = std::min(lowest, _d.upgrades->GetNextUpgradePrice(type));
            }
            // The event compares the player's money with that price. UseUpgradeCounter is the
            // number of purchases made so far, as it is OnBuyUpgrade that raises it, not the
            // opening of the building.
            if (lowest != INT_MAX && _d.gameplay)
                _d.gameplay->SendUseUpgradeBuilding(_d.profile->SoftCurrency.Value(), lowest, a.UseUpgradeCounter);
        }
    } else if (b == EBuilding::Map && !a.IsFirstOpenMap) {
        a.IsFirstOpenMap = true;
        if (_d.gameplay) _d.gameplay->Send(GameplayAnalytics::FirstOpenMap);
        Save();
    }
}

// --- 3. upgrade events -------------------------------------------------------------------------

void CustomEventsSender::WireUpgradeEvents() {
    if (_d.upgrades) {
        _d.upgrades->OnBuyUpgrade()
            .Subscribe([this](const std::pair<int, EUpgrade>& bought) {
                OnBuyUpgrade(bought.first, static_cast<int>(bought.second));
            })
            .AddTo(_lifetime);
    }
    // Skip(1) drops the value the property hands over on subscribing. Without it, a profile loaded
    // in cycle 1 would report the second cycle as newly opened on every run. Cycles count from 0,
    // so 1 is the second.
    _d.profile->UpgradeCycle.AsObservable()
        .Skip(1)
        .Subscribe([this](int cycle) {
            if (cycle == 1 && _d.gameplay) _d.gameplay->Send(GameplayAnalytics::UpgradeCycleOpenedSecond);
        })
        .AddTo(_lifetime);
}

// Reports each purchase with how it was paid for. A buy type other than currency or reward leaves
// the status empty, but the event is still sent.
void CustomEventsSender::OnBuyUpgrade(int level, int typeValue) {
    const auto type = static_cast<EUpgrade>(typeValue);
    AnaliticsProfile& a = *_d.profile->Analitics;
    std::string status;
    switch (_d.upgrades->LastBuyType()) {
        case EUpgradeBuyType::Currency:
            status = "money_success";
            break;
        case EUpgradeBuyType::Reward:
            status = "reward_success";
            break;
        default:
            break;
    }
    if (_d.gameplay) _d.gameplay->SendBuyUpgrade(level, status, type);
    // Raised after sending and saved at once, so the count that level 1 visits to the upgrade
    // building report survives a restart.
    ++a.UseUpgradeCounter;
    Save();
    // Checked only after a purchase that belongs to the cycle. The cycle's number at that moment
    // picks the event, 0 for the first and 1 for the second, and later cycles send nothing.
    if (IsDriverCycleUpgrade(type) && _d.upgrades->IsDriverMaxUpgradesInCycle() && _d.gameplay) {
        const int cycle = _d.profile->UpgradeCycle.Value();
        if (cycle == 0) _d.gameplay->Send(GameplayAnalytics::UpgradeCycleFirstComplete);
        if (cycle == 1) _d.gameplay->Send(GameplayAnalytics::UpgradeCycleSecondComplete);
    }
}

// --- 4. trolley events -------------------------------------------------------------------------

void CustomEventsSender::WireTrolleyEvents() {
    if (_d.navigator) {
        _d.navigator->Screen()
            .Subscribe([this](EScreen screen) {
                if (screen == EScreen::Trolley && _d.gameplay) _d.gameplay->Send(GameplayAnalytics::TrolleyOpenBuyMenu);
            })
            .AddTo(_lifetime);
    }
    // The trolley belongs to the island, so it can be looked up only once a level has loaded, and
    // again after each further load.
    if (_d.level) _d.level->OnLoadingComplete().Subscribe([this] { OnLoadingCompleteTrolley(); }).AddTo(_lifetime);
}

void CustomEventsSender::OnLoadingCompleteTrolley() {
    // Drops the previous island's subscriptions before new ones are made. Without this, a second
    // load that returns the same trolley would send its events twice. The collection is cleared,
    // not disposed, because it is filled again below.
    _island.Clear();
    ITrolleyBuilding* trolley = _d.island ? _d.island->TrolleyBuilding() : nullptr;
    if (!trolley) return;
    trolley->OnBought()
        .Subscribe([this](bool isFree) {
            // Tested before the free-trolley flag is touched, so the one-time event is not marked
            // as sent when there is nothing to send it with.
            if (!_d.gameplay) return;
            if (!isFree) {
                _d.gameplay->Send(GameplayAnalytics::TrolleyBuy);
                return;
            }
            AnaliticsProfile& a = *_d.profile->Analitics;
            // Paid trolleys are reported on every purchase, but a free one only the first time in
            // the profile's life.
            if (a.IsGetFirstFreeTrolley) return;
            a.IsGetFirstFreeTrolley = true;
            _d.gameplay->Send(GameplayAnalytics::TrolleyGetFree);
            Save();
        })
        .AddTo(_island);
    trolley->OnTrolleyLoaded()
        .Subscribe([this] {
            if (_d.gameplay) _d.gameplay->Send(GameplayAnalytics::TrolleyLoadComplete);
        })
        .AddTo(_island);
    // The trolley's reset is what gets reported as a completed unload.
    trolley->OnTrolleyReset()
        .Subscribe([this] {
            if (_d.gameplay) _d.gameplay->Send(GameplayAnalytics::TrolleyUnloadComplete);
        })
        .AddTo(_island);
}

// --- 5. offer events ---------------------------------------------------------------------------

void CustomEventsSender::WireOfferEvents() {
    if (_d.popupOffer) {
        _d.popupOffer->OnOfferShow()
            .Subscribe([this](EIapProduct product) {
                if (_d.gameplay) _d.gameplay->OfferShown(product);
            })
            .AddTo(_lifetime);
    }
    auto& offer = _d.profile->Offer;
    // Watched only while the offer is not yet owned, so an owner's later runs have nothing to
    // report. Skip(1) then drops the current false value, and the purchase event follows when the
    // property turns true.
    if (offer && offer->CyberOfferProduct && !offer->CyberOfferProduct->Value()) {
        offer->CyberOfferProduct->AsObservable()
            .Skip(1)
            .Subscribe([this](bool owned) {
                if (owned && _d.gameplay) _d.gameplay->Send(GameplayAnalytics::OfferPurchased);
            })
            .AddTo(_lifetime);
    }
}

// --- 6. farm events ----------------------------------------------------------------------------

void CustomEventsSender::WireFarmEvents() {
    if (_d.upgrades) {
        _d.upgrades->OnBuyUpgrade()
            .Subscribe([this](const std::pair<int, EUpgrade>& bought) {
                // Only level 1 of an upgrade counts as the first. Since a given upgrade reaches
                // that level by its first purchase, no saved flag is used here.
                if (bought.first != 1 || !_d.metaplay) return;
                if (bought.second == EUpgrade::HenhouseChickenAmount) _d.metaplay->SendFirstChickenUpgrade();
                if (bought.second == EUpgrade::BarnCowAmount) _d.metaplay->SendFirstCowUpgrade();
            })
            .AddTo(_lifetime);
    }
    if (_d.gameEvents) {
        _d.gameEvents->OnMarketGoodsSold
            .Subscribe([this](EGoods) {
                // No save of its own: the next profile save stores the counter.
                const int sold = ++_d.profile->Analitics->GoodsSoldCounter;
                if (!_d.metaplay) return;
                // Sends the first sale and then every tenth up to 50, so 1, 10, 20, 30, 40 and 50
                // report while 15 and 60 do not. The counter above rises even without a metaplay
                // sender, so a milestone passed in that state is not sent later.
                if (sold == 1)
                    _d.metaplay->SendFirstGoodsSold();
                else if (sold % 10 == 0 && sold <= 50)
                    _d.metaplay->SendPlayerSoldGoods(sold);
            })
            .AddTo(_lifetime);
    }
}

// --- 7. boost events ---------------------------------------------------------------------------

void CustomEventsSender::WireBoostEvents() {
    // The booster is looked up once, at wiring time. If there is none, the pickup events are left
    // out, but the boost events below are still wired.
    if (IBoosterFacade* booster = _d.boosterSpawner ? _d.boosterSpawner->Booster() : nullptr) {
        booster->OnInteract()
            .Subscribe([this](IBoosterFacade* pickup) {
                if (pickup && _d.gameplay)
                    _d.gameplay->SendBoostEvent(GameplayAnalytics::PlayerBoosterInteract, pickup->Type());
            })
            .AddTo(_lifetime);
        booster->OnTake()
            .Subscribe([this](EBoost boost) {
                if (_d.gameplay) _d.gameplay->SendBoostEvent(GameplayAnalytics::PlayerBoosterTake, boost);
            })
            .AddTo(_lifetime);
    }
    if (_d.boosts) {
        // Apply and cancel come from the boosts manager, not from the pickup, so they are reported
        // apart from the interact and take events.
        _d.boosts->OnBoostApply()
            .Subscribe([this](EBoost boost) {
                if (_d.gameplay) _d.gameplay->SendBoostEvent(GameplayAnalytics::BoostApplied, boost);
            })
            .AddTo(_lifetime);
        _d.boosts->OnBoostCansel()
            .Subscribe([this](EBoost boost) {
                if (_d.gameplay) _d.gameplay->SendBoostEvent(GameplayAnalytics::BoostCanceled, boost);
            })
            .AddTo(_lifetime);
    }
}

}  // namespace game
