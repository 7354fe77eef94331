/*
 * Drives the upgrade screen from the building that opens it to the step that runs after closing.
 * Subscriptions fall into two groups: those made in Initialize last as long as the controller,
 * while those made in Shown live for one showing and are cleared by CloseStep. During a showing,
 * changes to levels, cycle or avatar and finished ads feed back into the selected tab and the
 * cycle block. The farm controller at the end does no more than pass its screen's close event to
 * the base class.
 */
#include "ui/screens/UiUpgradeController.h"

#include "services/EFirstInter.h"
#include "core/config/UpgradesConfig.h"
#include "core/controller/IGameController.h"
#include "core/profile/GameProfile.h"
#include "core/upgrade/IGcUpgrade.h"
#include "farm/buildings/Buildings.h"
#include "services/IAdsManager.h"
#include "services/RemoteConfig.h"
#include "ui/IUiNavigator.h"
#include "ui/screens/IUiScreen.h"
#include "ui/screens/IUiUpgradeScreen.h"

#include <stdexcept>

namespace game {

UiUpgradeController::UiUpgradeController(Deps deps)
    : UiControllerBase(deps.navigator, deps.scheduler), _d(std::move(deps)) {
    // The ads, the game controller and the scheduler are not checked here; the first two are
    // tested wherever they are used. A missing remote config is replaced by a default one, which
    // lets CloseStep read it without a test.
    if (!_d.screen || !_d.profile || !_d.upgradesConfig || !_d.buildings || !_d.upgrades || !_d.navigator)
        throw std::invalid_argument(
            "UiUpgradeController needs its screen, the profile, tables, buildings and upgrades");
    if (!_d.remoteConfig) _d.remoteConfig = std::make_shared<RemoteConfig>();
}

IUiScreen& UiUpgradeController::Screen() {
    return _d.screen->View();
}

// The first tab has two forms, and the active avatar decides which one applies.
EUpgradePartition UiUpgradeController::SawPartition() const {
    return _d.profile->AcitveAvatar.Value() == EAvatar::Mower ? EUpgradePartition::Mower : EUpgradePartition::Saw;
}

void UiUpgradeController::Initialize() {
    // Whole cycles only: 27 levels with 5 in a cycle give 27 / 5 = 5. If the entry is missing or
    // has no cycles, the count stays 0 and UpdateCycleState never sees a further cycle to offer.
    auto saw = _d.upgradesConfig->Upgrades.find(EUpgrade::SawCount);
    if (saw != _d.upgradesConfig->Upgrades.end() && saw->second.LevelsInCycle > 0)
        _maxCycleCount = static_cast<int>(saw->second.Levels.size()) / saw->second.LevelsInCycle;
    ApplyAvatar(_d.profile->AcitveAvatar.Value());
    _d.buildings->Active
        .Subscribe([this](EBuilding building) {
            // A locked building shows the navigator's locked notice, whatever it would open.
            if (building != EBuilding::Upgrade) return;
            if (_d.gameController && _d.gameController->IsBuildingLocked(EBuilding::Upgrade)) return;
            OpenHandler();
        })
        .AddTo(LifetimeDisposables);
    IUiScreen& view = Screen();
    view.OnShow().Subscribe([this] { Shown(); }).AddTo(LifetimeDisposables);
    view.OnClose()
        .Subscribe([this] {
            // Lets the close step, with its possible interstitial, run once per showing. The flag
            // falls before CloseHandler, so a close event raised from inside it is ignored.
            if (!_shown) return;
            _shown = false;
            CloseHandler();
            CloseStep();
        })
        .AddTo(LifetimeDisposables);
}

void UiUpgradeController::Dispose() {
    _openDisposables.Dispose();
    UiControllerBase::Dispose();
}

// The tab comes from the profile's current avatar through SawPartition; the argument decides only
// the truck state.
void UiUpgradeController::ApplyAvatar(EAvatar avatar) {
    _selected = SawPartition();
    _d.screen->SelectPartition(_selected);
    _d.screen->SetTrukcUpgradeState(avatar != EAvatar::Mower);
}

void UiUpgradeController::Shown() {
    // If the screen is shown again without a close in between, the earlier subscriptions must go
    // first; otherwise one finished ad would call CycleIncrement twice.
    _openDisposables.Clear();
    _shown = true;
    UpdateCycleState();
    auto& open = _openDisposables;
    _d.screen->OnSelectPartition().Subscribe([this](EUpgradePartition p) { Select(p); }).AddTo(open);
    _d.screen->OnNextCycle()
        .Subscribe([this] {
            if (_d.ads) _d.ads->ShowRewardedVideo(EAdsPlacement::NextSawCycle);
        })
        .AddTo(open);
    if (_d.ads)
        _d.ads->RewardCompleted(EAdsPlacement::NextSawCycle)
            .Subscribe([this] {
                _d.upgrades->CycleIncrement();
                UpdateCycleState();
            })
            .AddTo(open);
    _d.profile->UpgradeCycle.Subscribe([this] { UpdateCycleState(); }).AddTo(open);
    // Covers the levels present in the map at the time of showing; entries may hold null and are
    // skipped.
    for (auto& [type, level] : _d.profile->Upgrades)
        if (level) level->Subscribe([this] { UpdateCycleState(); }).AddTo(open);
    _d.profile->AcitveAvatar.Subscribe([this](EAvatar avatar) { ApplyAvatar(avatar); }).AddTo(open);
    _d.screen->SetTrolleyUpgradeState(_d.profile->LevelNumber.Value() >= _d.trolleyConfig.UpgradeUnlockOnLevel);
}

// Saw means "the first tab" here and becomes Mower for the mower avatar. Other values pass
// unchanged.
void UiUpgradeController::Select(EUpgradePartition partition) {
    if (partition == EUpgradePartition::Saw) partition = SawPartition();
    _selected = partition;
    _d.screen->SelectPartition(partition);
}

// Runs after CloseHandler. The interstitial needs the ByEvents setting, no owned no-ads product
// and an ads service; any missing link in the offer chain counts as not owned. Selecting Saw
// afterwards returns the screen to its first tab for the next showing.
void UiUpgradeController::CloseStep() {
    const bool noAds = _d.profile->Offer && _d.profile->Offer->NoAdsProduct && _d.profile->Offer->NoAdsProduct->Value();
    if (_d.remoteConfig->FirstInterType == EFirstInter::ByEvents && !noAds && _d.ads) _d.ads->ShowInterstitialVideo();
    Select(EUpgradePartition::Saw);
    _openDisposables.Clear();
}

void UiUpgradeController::UpdateCycleState() {
    // The other tabs have no cycle block, so the screen is left untouched while one of them is
    // selected.
    if (_selected != EUpgradePartition::Mower && _selected != EUpgradePartition::Saw) return;
    const int cycle = _d.profile->UpgradeCycle.Value();
    // Cycles count from 0: with 5 cycles, 0 to 3 have a successor and 4 is the last.
    const bool notLast = cycle < _maxCycleCount - 1;
    bool cycleDone = false;
    if (_d.profile->AcitveAvatar.Value() == EAvatar::Mower) {
        cycleDone = _d.upgrades->IsMaxUpgrade(EUpgrade::FarmerProngsCount) &&
                    _d.upgrades->IsMaxUpgrade(EUpgrade::FarmerSawSpeed) && notLast;
    } else {
        const bool allMaxed = _d.upgrades->IsDriverMaxUpgradesInCycle();
        // The screen is given the stage counted from 1, so cycle 0 is passed as 1. This happens in
        // the last cycle too.
        if (allMaxed) _d.screen->SetCycleStage(cycle + 1, _selected);
        const bool adAvailable =
            allMaxed && notLast && _d.ads && _d.ads->IsRewardedAdAvailable(EAdsPlacement::NextSawCycle);
        _d.screen->SetMaxCycleState(true, _selected, adAvailable, cycle >= _maxCycleCount - 1);
        // In the last cycle this stays false even with everything maxed, because there is no next
        // cycle to move to.
        cycleDone = allMaxed && notLast;
    }
    _d.screen->SetMaxState(cycleDone, SawPartition());
}

// --- Farm

UiFarmUpgradeController::UiFarmUpgradeController(std::shared_ptr<IUiFarmUpgradeScreen> screen,
                                                 std::shared_ptr<IUiNavigator> navigator,
                                                 std::shared_ptr<engine::rx::FrameScheduler> scheduler)
    : UiControllerBase(std::move(navigator), std::move(scheduler)), _screen(std::move(screen)) {
    // Tests the members, not the parameters, which have already been moved from and are null by
    // now.
    if (!_screen || !_navigator) throw std::invalid_argument("UiFarmUpgradeController needs its screen and navigator");
}

IUiScreen& UiFarmUpgradeController::Screen() {
    return _screen->View();
}

void UiFarmUpgradeController::Initialize() {
    Screen().OnClose().Subscribe([this] { CloseHandler(); }).AddTo(LifetimeDisposables);
}

}  // namespace game
