/*
 * Decides when interstitial, rewarded and banner ads show, and passes their results to the game.
 * Blockers raised by SDK start-up, screens, level loading, a purchase and the remote config
 * collect in two lists: entries in the interstitial list pause its countdown, entries in the
 * banner list hide the banner. Tick publishes the countdown and asks for an interstitial when it
 * ends; SDK events then settle the timer, the playing flag and the game's time scale. Initialize
 * has to run first, because the SDK handlers are attached only once the SDK reports ready.
 */
#include "services/AdsManager.h"

#include "services/IRemoteConfigManager.h"
#include "services/RemoteConfig.h"

#include "core/config/AdsConfig.h"
#include "core/profile/GameProfile.h"
#include "core/utils/Logger.h"
#include "core/utils/Timer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "sdk/ads/QuorlaneAdvertising.h"
#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/utils/IRoutineRunner.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

namespace game {

namespace {

using sdk::AdType;
using sdk::QuorlaneAdvertising;

// The empty description: nothing granted.
RewardedType EmptyRewardedType() {
    RewardedType type(EUpgrade{});
    type.UpgradeType.reset();
    return type;
}

// A screen without a blocker maps to None, which AddRemoveBlocker ignores, so the screen
// subscription can pass every screen through here.
EAdsBlocker ScreenBlocker(EScreen screen) {
    switch (screen) {
        case EScreen::RateUs:
            return EAdsBlocker::UI_RateUs;
        case EScreen::OfferShop:
            return EAdsBlocker::UI_IAP;
        case EScreen::PopupOffer:
            return EAdsBlocker::UI_Offer;
        default:
            return EAdsBlocker::None;
    }
}

bool Listed(const std::vector<EAdsBlocker>& list, EAdsBlocker blocker) {
    return std::find(list.begin(), list.end(), blocker) != list.end();
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// The member name of a placement, all named ones made at the first ask: the availability checks
// of every frame build no text, also for a placement first asked for late in the run.
const std::string& PlacementName(EAdsPlacement placement) {
    static std::map<EAdsPlacement, std::string> names = [] {
        std::map<EAdsPlacement, std::string> all;
        for (const auto& entry : engine::EnumNames<EAdsPlacement>::Entries) all.emplace(entry.value, entry.name);
        return all;
    }();
    // Map nodes do not move, so references handed out earlier stay valid when an unnamed value is
    // added here.
    auto it = names.find(placement);
    if (it == names.end()) it = names.emplace(placement, engine::EnumName(placement)).first;
    return it->second;
}

}  // namespace

AdsManager::AdsManager() : AdsManager(Collaborators{}) {}

AdsManager::AdsManager(Collaborators services)
    : _s(std::move(services)), _currentRewardedType(EmptyRewardedType()), _interTimer(std::make_unique<Timer>(true)) {
    // The other methods read adsConfig without a null check, so a default one stands in when none
    // is given.
    if (!_s.adsConfig) _s.adsConfig = std::make_shared<AdsConfig>();
}

AdsManager::~AdsManager() {
    Dispose();
}

// The countdown is lifted to this many seconds when an ad loads, or the last blocker goes, with
// less time left.
float AdsManager::ShowTimerWindow() const {
    return _s.adsConfig->SecondsToShowAdsTimer;
}

void AdsManager::Initialize() {
    // Added before the callback is registered, so a callback that runs at once still finds an
    // entry to remove.
    AddRemoveBlocker(EAdsBlocker::Mediation_Loading, true);
    // The SDK may call back after this object is gone. Dispose resets _alive, the lock then fails
    // and the captured this is not touched.
    std::weak_ptr<bool> alive = _alive;
    sdk::Quorlane::InvokeAfterInitialize([this, alive] {
        if (alive.lock()) OnSdkInitialized();
    });

    if (_s.remoteConfigManager) {
        // First() limits the rule to one run: every run adds an InterStartDelay entry, and each
        // entry needs a removal of its own.
        _s.remoteConfigManager->OnConfigReady()
            .Where([](ERemoteConfigState state) { return state != ERemoteConfigState::None; })
            .First()
            .Subscribe([this] { ApplyFirstInterRule(); })
            .AddTo(_subscriptions);
    }

    _isInterstitialLoaded
        .Subscribe([this](bool loaded) {
            // With a window of 5 seconds, an ad that loads with 2 left puts the countdown back to
            // 5; with 30 left nothing changes.
            if (loaded && _interTimer->Remained() < ShowTimerWindow()) _interTimer->Set(ShowTimerWindow());
        })
        .AddTo(_subscriptions);

    if (_s.profile && _s.profile->Offer && _s.profile->Offer->NoAdsProduct) {
        _s.profile->Offer->NoAdsProduct
            ->Subscribe([this](bool owned) {
                // Ownership both blocks showing and stops loading. A value of false finds no entry
                // to erase if the product was never owned.
                AddRemoveBlocker(EAdsBlocker::NoAds_IAP, owned);
                QuorlaneAdvertising::SetAdLoadingStatus(AdType::Banner, !owned);
                QuorlaneAdvertising::SetAdLoadingStatus(AdType::Interstitial, !owned);
                sdk::Quorlane::Logger().LogInfo(fmt::format("Auto load ads set to: {}", TrueFalse(!owned)));
            })
            .AddTo(_subscriptions);
    }

    _s.isLevelLoaded.Subscribe([this](bool loaded) { AddRemoveBlocker(EAdsBlocker::Banner_LevelNotLoaded, !loaded); })
        .AddTo(_subscriptions);

    _s.screen
        .Subscribe([this](EScreen screen) {
            // The old screen's entry is removed before the new one is added. Going from OfferShop
            // to RateUs takes out UI_IAP and puts in UI_RateUs; going on to a screen without a
            // blocker only takes out UI_RateUs.
            const EScreen previous = _previousScreen;
            _previousScreen = screen;
            AddRemoveBlocker(ScreenBlocker(previous), false);
            AddRemoveBlocker(ScreenBlocker(screen), true);
        })
        .AddTo(_subscriptions);
}

void AdsManager::OnSdkInitialized() {
    if (_disposed) return;
    const auto on = [this](sdk::Event<AdType>& event, void (AdsManager::*handler)(AdType)) {
        // The events belong to the SDK and not to this object, so each Add is paired with a
        // remover for Dispose to run. Without it the SDK would keep calling a destroyed manager.
        const auto id = event.Add([this, handler](AdType type) { (this->*handler)(type); });
        _sdkHandlers.push_back([&event, id] { event.Remove(id); });
    };
    on(QuorlaneAdvertising::OnAdLoaded(), &AdsManager::OnAdLoaded);
    on(QuorlaneAdvertising::OnAdTryShow(), &AdsManager::OnAdTryShow);
    on(QuorlaneAdvertising::OnAdOpened(), &AdsManager::OnAdOpened);
    on(QuorlaneAdvertising::OnAdClosed(), &AdsManager::OnAdClosed);
    on(QuorlaneAdvertising::OnAdShowFailed(), &AdsManager::OnAdShowFailed);
    auto& rewarded = QuorlaneAdvertising::OnRewardedVideoAdRewarded();
    const auto id = rewarded.Add([this] { OnRewarded(); });
    _sdkHandlers.push_back([&rewarded, id] { rewarded.Remove(id); });

    // Set without waiting for a load event, so ShowInterstitialVideo depends on IsAdAvailable to
    // refuse when nothing is there. SetInterTimer below replaces any countdown the loaded
    // subscription sets here.
    _isInterstitialLoaded.SetValue(true);
    _interInterval = _s.adsConfig->InterstitialInterval;
    // A scale of 0 is not saved, because RestoreTimeScale skips 0 and time would stay stopped
    // after an ad.
    if (auto* time = Time(); time && time->TimeScale() != 0.0f) _timeScale = time->TimeScale();
    SetInterTimer();

    _isRewardedLoaded.SetValue(true);
    // Commands a caller asked for earlier keep their subscribers.
    for (const auto& [placement, name] : engine::EnumNames<EAdsPlacement>::Entries) {
        (void)name;
        if (placement == EAdsPlacement::Gameplay) continue;
        Completion(placement);
        Cancel(placement);
    }
    // Comes after the interval and the commands are in place, since removing the last blocker can
    // start the countdown.
    AddRemoveBlocker(EAdsBlocker::Mediation_Loading, false);
    UpdateBanner();
}

AdsManager::Command& AdsManager::Completion(EAdsPlacement placement) const {
    // The command is made at the first ask and reused after that, so a subscriber and a later
    // Execute meet on the same object. It is held by pointer, so the returned reference survives
    // growth of the map.
    auto& slot = _onCompleted[placement];
    if (!slot) slot = std::make_unique<Command>();
    return *slot;
}

AdsManager::Command& AdsManager::Cancel(EAdsPlacement placement) const {
    auto& slot = _onCanceled[placement];
    if (!slot) slot = std::make_unique<Command>();
    return *slot;
}

engine::rx::Observable<RewardedType> AdsManager::GetRewardCompletionHandler(EAdsPlacement placement) {
    Cancel(placement);
    return Completion(placement);
}

engine::rx::Observable<RewardedType> AdsManager::OnCanceled(EAdsPlacement placement) {
    return Cancel(placement);
}

engine::rx::Observable<engine::rx::Unit> AdsManager::RewardCompleted(EAdsPlacement placement) const {
    Cancel(placement);
    return Completion(placement).AsUnitObservable();
}

engine::rx::Observable<engine::rx::Unit> AdsManager::RewardCanceled(EAdsPlacement placement) const {
    return Cancel(placement).AsUnitObservable();
}

// --- Blockers and pacing

void AdsManager::AddRemoveBlocker(EAdsBlocker blocker, bool add) {
    if (blocker == EAdsBlocker::None) return;
    // The config decides what a blocker stops; one listed for neither ad type changes no list.
    const bool inter = Listed(_s.adsConfig->BlockersInter, blocker);
    const bool banner = Listed(_s.adsConfig->BlockersBanner, blocker);
    if (add) {
        // The lists keep duplicates: a blocker added twice and removed once still blocks, so each
        // add needs a matching removal.
        if (inter) _blockersInter.push_back(blocker);
        if (banner) {
            _blockersBanner.push_back(blocker);
            UpdateBanner();
        }
    } else {
        const auto removeOne = [blocker](std::vector<EAdsBlocker>& list) {
            auto it = std::find(list.begin(), list.end(), blocker);
            if (it != list.end()) list.erase(it);
        };
        if (inter) removeOne(_blockersInter);
        if (banner) removeOne(_blockersBanner);
        // Gives the player the full visible countdown after a block: with a window of 5 and 1
        // second left, removing the last blocker sets 5.
        if (inter && _blockersInter.empty() && _interTimer->Remained() < ShowTimerWindow())
            _interTimer->Set(ShowTimerWindow());
        if (banner) UpdateBanner();
    }
    if (inter) {
        // The pause follows the whole list and not this one change, so removing one of two
        // blockers leaves the timer paused.
        if (!_blockersInter.empty())
            _interTimer->Pause();
        else if (_interTimer->IsPaused())
            _interTimer->Unpause();
    }
    // Ending the GDPR block starts a full interval, overriding the lift above; other removals let
    // the countdown go on from where it stands.
    if (!add && blocker == EAdsBlocker::GDPR) SetInterTimer();
    Logger::Log(EModule::AdsManager,
                fmt::format("AddRemoveBlocker({}, {}), Duration: {}, Remained: {}.", engine::EnumName(blocker),
                            TrueFalse(add), _interTimer->Duration(), _interTimer->Remained()));
}

void AdsManager::SetInterTimer() {
    _interTimer->Set(_interInterval);
    // A new countdown must not run under a blocker. AddRemoveBlocker starts it when the last entry
    // goes.
    if (!_blockersInter.empty()) _interTimer->Pause();
}

void AdsManager::Tick() {
    // While blocked or playing, the published seconds keep their last value.
    if (!_blockersInter.empty() || _isPlaying.Value()) return;
    float seconds = _interTimer->Remained();
    // The visible countdown leads only up to an ad that can come (the desktop has none).
    if (seconds < ShowTimerWindow() && !QuorlaneAdvertising::IsAdAvailable(AdType::Interstitial, AdPlace()))
        seconds = 0.0f;
    _secondsToInterstitial.SetValue(seconds);
    // Nothing resets the timer when no ad is available, so later ticks repeat the request until
    // one can be shown.
    if (_interTimer->IsReady() && !(_interTimer->Remained() > 0.0f)) ShowInterstitialVideo();
}

std::string AdsManager::AdPlace() const {
    const EScreen screen = _s.currentScreen ? _s.currentScreen() : EScreen::None;
    return screen == EScreen::None ? std::string("Gameplay") : std::string(engine::EnumName(screen));
}

void AdsManager::ShowInterstitialVideo() {
    if (!_isInterstitialLoaded.Value() || !_interTimer->IsReady()) return;
    const std::string place = AdPlace();
    const bool available = QuorlaneAdvertising::IsAdAvailable(AdType::Interstitial, place);
    // Leaves before any state changes, which keeps the timer ready for the next try.
    if (!available) return;
    // These are set before the SDK call because its answer may come at once and undo them. Set
    // afterwards, _isPlaying would stay true and Tick would stop asking for ads.
    _isInterstitialLoaded.SetValue(false);
    _isPlaying.SetValue(true);
    _interTimer->Pause();
    Logger::Log(EModule::AdsManager,
                fmt::format("TryShowInter() | Placement: {}, qlAvailable: {}, Duration: {}, Remained: {}.", place,
                            TrueFalse(available), _interTimer->Duration(), _interTimer->Remained()));
    std::weak_ptr<bool> alive = _alive;
    // An answer at once (offline, nothing to show) brings no ad event: stop playing here.
    QuorlaneAdvertising::ShowInterstitialVideo(place, [this, alive](sdk::AdActionResultType result) {
        if (!alive.lock()) return;
        // Other results are left to the SDK events, where OnAdClosed or OnAdShowFailed ends the
        // playing state.
        if (result != sdk::AdActionResultType::NoInternet && result != sdk::AdActionResultType::NotAvailable) return;
        _isPlaying.SetValue(false);
        _interTimer->Unpause();
    });
}

bool AdsManager::IsInterstitialAdAvailable(EAdsPlacement placement) const {
    return QuorlaneAdvertising::IsAdAvailable(AdType::Interstitial, PlacementName(placement));
}

// --- First interstitial

void AdsManager::ApplyFirstInterRule() {
    auto remote = _s.remoteConfigManager ? _s.remoteConfigManager->GetRemoteConfig() : nullptr;
    if (!remote) return;
    Logger::Log(EModule::AdsManager,
                fmt::format("Set blockers due to fstInterType {}", engine::EnumName(remote->FirstInterType)));
    // Added before the rule is examined: a condition already met releases it within this call,
    // while an unmet one holds interstitials back until its event.
    AddRemoveBlocker(EAdsBlocker::InterStartDelay, true);
    // Zero keeps the interval already in use; a value such as 90 replaces it and restarts the
    // countdown.
    if (remote->InterstitialInterval != 0.0f) {
        _interInterval = remote->InterstitialInterval;
        SetInterTimer();
    }
    const auto release = [this] { ReleaseInterStartDelay(); };
    switch (remote->FirstInterType) {
        case EFirstInter::FirstUpload:
            if (_s.profile && _s.profile->Analitics && _s.profile->Analitics->IsFirstUsedUnload)
                release();
            else
                _s.heroEndUpload.Subscribe(release).AddTo(_subscriptions);
            break;
        case EFirstInter::SecondLevel:
            // A player whose best level is already above 1 is not held back; otherwise the first
            // LevelNumber above 1 releases the delay.
            if (_s.profile && _s.profile->MaxLevelReached.Value() > 1)
                release();
            else if (_s.profile)
                _s.profile->LevelNumber.Where([](int level) { return level > 1; })
                    .Subscribe(release)
                    .AddTo(_subscriptions);
            break;
        // This rule subscribes to nothing, so the InterStartDelay entry stays until something else
        // removes it.
        case EFirstInter::ByEvents:
            break;
        case EFirstInter::FirstUpgrade:
            if (_s.profile && _s.profile->Analitics && _s.profile->Analitics->IsBoughtFirstUpgrade)
                release();
            else
                _s.buyUpgrade.First().Subscribe(release).AddTo(_subscriptions);
            break;
        default:
            // Takes back the entry added above without the timer change that
            // ReleaseInterStartDelay can make.
            AddRemoveBlocker(EAdsBlocker::InterStartDelay, false);
            break;
    }
}

void AdsManager::ReleaseInterStartDelay() {
    AddRemoveBlocker(EAdsBlocker::InterStartDelay, false);
    auto remote = _s.remoteConfigManager ? _s.remoteConfigManager->GetRemoteConfig() : nullptr;
    if (remote && remote->IsForceFirstInterOnUnblocked) {
        sdk::Quorlane::Logger().LogInfo("Reset first inter timer after unblock");
        // Only the timer changes, not _interInterval, so the next SetInterTimer returns to the
        // full interval.
        _interTimer->SetDuration(ShowTimerWindow());
    }
}

// --- Rewarded

bool AdsManager::IsRewardedAdAvailable(EAdsPlacement placement) const {
    const bool available = QuorlaneAdvertising::IsAdAvailable(AdType::RewardedVideo, PlacementName(placement));
    engine::Log::Info("Rewarded for {} {}", PlacementName(placement), TrueFalse(available));
    return available;
}

void AdsManager::ShowRewardedVideo(EAdsPlacement placement, const RewardedType& type) {
    // Kept after the ad ends; a later call without a type hands out this description again.
    _currentRewardedType = type;
    ShowRewardedVideo(placement);
}

void AdsManager::ShowRewardedVideo(EAdsPlacement placement) {
    // A free reward bypasses the SDK: subscribers get the completion inside this call, with
    // _isPlaying true while they run, and no ad event follows.
    if (_isRewardedFree) {
        _isPlaying.SetValue(true);
        Completion(placement).Execute(_currentRewardedType);
        _isPlaying.SetValue(false);
        return;
    }
    // SDK events carry an ad type but no placement, so OnRewarded and CancelReward look it up
    // here. The grant is cleared too, or one from an earlier video would hide a cancel of this
    // one.
    _rewardPlacement = placement;
    _rewardGranted = false;
    _isPlaying.SetValue(true);
    const std::string name = _s.adsConfig->GetPlacement(placement);
    engine::Log::Info("Show rewarded with placement: {}", name);
    std::weak_ptr<bool> alive = _alive;
    // An answer at once (offline, nothing to show) brings no ad event: the request ends here.
    QuorlaneAdvertising::ShowRewardVideo(name, [this, alive](sdk::AdActionResultType result) {
        if (!alive.lock()) return;
        if (result != sdk::AdActionResultType::NoInternet && result != sdk::AdActionResultType::NotAvailable) return;
        _isPlaying.SetValue(false);
        CancelReward();
    });
}

void AdsManager::OnRewarded() {
    // Tells OnAdClosed that the coming close is not a cancel: a video watched to its reward runs
    // the completion command, one closed early runs the cancel command.
    _rewardGranted = true;
    auto it = _onCompleted.find(_rewardPlacement);
    if (it != _onCompleted.end() && it->second) it->second->Execute(_currentRewardedType);
}

void AdsManager::CancelReward() {
    // Uses find and not Cancel(), so no command is created for a placement nobody asked about.
    auto it = _onCanceled.find(_rewardPlacement);
    if (it != _onCanceled.end() && it->second) it->second->Execute(_currentRewardedType);
}

// --- SDK events

void AdsManager::OnAdLoaded(AdType type) {
    Logger::Log(EModule::AdsManager, fmt::format("[AdLoadedHandler] AdLoaded: {}", engine::EnumName(type)));
    switch (type) {
        case AdType::RewardedVideo:
            _isRewardedLoaded.SetValue(true);
            break;
        case AdType::Interstitial:
            // A change to true also reaches the subscription in Initialize, which may lift the
            // countdown.
            _isInterstitialLoaded.SetValue(true);
            break;
        case AdType::Banner:
            UpdateBanner();
            break;
        default:
            break;
    }
}

void AdsManager::OnAdTryShow(AdType type) {
    switch (type) {
        case AdType::RewardedVideo:
            _isRewardedLoaded.SetValue(false);
            break;
        case AdType::Interstitial:
            _isInterstitialLoaded.SetValue(false);
            break;
        case AdType::Banner:
        case AdType::None:
            break;
        // Banner and None pass without effect, while a type not handled above is an error.
        default:
            throw std::out_of_range("adType");
    }
}

void AdsManager::OnAdOpened(AdType type) {
    Logger::Log(EModule::AdsManager, fmt::format("[AdOpenedHandler] AdOpened: {}", engine::EnumName(type)));
    if (type == AdType::RewardedVideo) {
        _isPlaying.SetValue(true);
        ZeroTimeScale();
    } else if (type == AdType::Interstitial) {
        // _isPlaying is already true here, set by ShowInterstitialVideo before the request.
        ZeroTimeScale();
    }
}

void AdsManager::OnAdClosed(AdType type) {
    Logger::Log(EModule::AdsManager, fmt::format("[AdClosedHandler] AdClosed: {}", engine::EnumName(type)));
    if (type == AdType::RewardedVideo) {
        // A rewarded video restarts the interstitial countdown as well, so a full interval passes
        // before the next interstitial.
        SetInterTimer();
        _isPlaying.SetValue(false);
        RestoreTimeScale();
        // Comes last, so cancel subscribers run with the playing flag cleared and the time scale
        // restored.
        if (!_rewardGranted) CancelReward();
    } else if (type == AdType::Interstitial) {
        _isPlaying.SetValue(false);
        SetInterTimer();
        RestoreTimeScale();
        _onShowInterstitialComplete.Execute();
    }
}

void AdsManager::OnAdShowFailed(AdType type) {
    Logger::Log(EModule::AdsManager, fmt::format("[AdShowFailedHandler] AdShowFailed: {}", engine::EnumName(type)));
    if (type == AdType::RewardedVideo) {
        _isPlaying.SetValue(false);
        _interTimer->Unpause();
        CancelReward();
    } else if (type == AdType::Interstitial) {
        // No new attempt is made until OnAdLoaded sets this again. With a window of 5 and the
        // timer at 0, that load puts 5 seconds on the countdown before the retry.
        _isInterstitialLoaded.SetValue(false);
        _isPlaying.SetValue(false);
        _interTimer->Unpause();
    }
}

// --- Time scale

engine::Time* AdsManager::Time() const {
    // A clock passed in wins over the application's. The result is null when there is neither, so
    // callers check it.
    if (_s.time) return _s.time;
    auto* app = engine::Application::Current();
    return app ? &app->GetTime() : nullptr;
}

void AdsManager::ZeroTimeScale() {
    auto* time = Time();
    if (!time) return;
    // A second call must not overwrite the saved scale: at 0.5 the first call saves 0.5 and sets
    // 0, the second reads 0 and leaves 0.5 for RestoreTimeScale.
    if (time->TimeScale() != 0.0f) _timeScale = time->TimeScale();
    time->SetTimeScale(0.0f);
}

void AdsManager::RestoreTimeScale() {
    auto* time = Time();
    if (time && _timeScale != 0.0f) time->SetTimeScale(_timeScale);
}

// --- Banner

void AdsManager::UpdateBanner() {
    // Several blocker changes in one frame plan a single routine, which reads the list at the end
    // of the frame, so only the final state reaches the SDK.
    if (!sdk::Quorlane::IsInitialized() || _isBannerUpdatePlanned) return;
    auto runner = sdk::Quorlane::ServiceLocator().Resolve<sdk::IRoutineRunner>();
    if (!runner) return;
    _isBannerUpdatePlanned = true;
    runner->Run(BannerAtEndOfFrame());
}

engine::Routine AdsManager::BannerAtEndOfFrame() {
    // Taken before the wait, because the manager may be disposed by the time the frame ends.
    std::weak_ptr<bool> alive = _alive;
    co_await engine::WaitForEndOfFrame();
    if (!alive.lock()) co_return;
    // Cleared before the banner calls, so a change they set off can plan another update.
    _isBannerUpdatePlanned = false;
    if (!_blockersBanner.empty())
        QuorlaneAdvertising::HideBanner();
    else
        QuorlaneAdvertising::DisplayBanner(AdPlace());
}

void AdsManager::Dispose() {
    // The destructor calls this too, so an earlier explicit call must make the second one do
    // nothing.
    if (_disposed) return;
    _disposed = true;
    // The removers and subscriptions cover handlers that capture this; resetting _alive disarms
    // the SDK callbacks and the banner routine, which have no handle to remove.
    for (auto& remove : _sdkHandlers) remove();
    _sdkHandlers.clear();
    _subscriptions.Dispose();
    _alive.reset();
}

}  // namespace game
