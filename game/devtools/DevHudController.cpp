/*
 * Drives the developer panel from button events and the frame tick. The constructor gathers
 * optional collaborators into _c, and Initialize, once its gate passes, subscribes to the
 * activator, the level, the island and the view. Hidden-button presses go through Press, which
 * counts them against a window that Tick runs down, and SetActive then shows the panel and sets
 * the time scale. The panel's own buttons act directly on the level, the controller, the ads
 * manager or the profile. Subscriptions live in _subscriptions, so their handlers may capture this
 * until Dispose.
 */
#include "game/devtools/DevHudController.h"

#include "core/config/EAdsBlocker.h"
#include "core/config/ETutorialHint.h"
#include "core/config/FeatureFlagsConfig.h"
#include "core/config/HeroConfig.h"
#include "core/config/TapticConfig.h"
#include "core/controller/IGameController.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "core/profile/LevelProfile.h"
#include "engine/core/Application.h"
#include "engine/di/DiError.h"
#include "engine/di/Resolver.h"
#include "engine/di/TryFound.h"
#include "engine/platform/BuildFlags.h"
#include "hero/facade/IHeroTrunk.h"
#include "sdk/core/Quorlane.h"
#include "sdk/core/logging/ILogger.h"
#include "sdk/services/IAnrChecker.h"
#include "services/IAdsManager.h"
#include "services/RemoteConfig.h"
#include "ui/IUiNavigator.h"
#include "ui/dev/DevHudViews.h"
#include "ui/dev/IDevHudView.h"
#include "ui/hud/IHudView.h"
#include "ui/tutorial/ITutorialHintsController.h"
#include "world/hay/Hay.h"
#include "world/hub/IIslandProxy.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace game {

using engine::di::TryFound;

DevHudController::DevHudController(engine::di::Resolver& r) {
    _c.view = TryFound<IDevHudView>(r);
    _c.activator = TryFound<IDevHudActivatorView>(r);
    // The menu is reached through the concrete DevHudView, so another IDevHudView leaves it null
    // and Initialize skips starting it. The pointer owns nothing; _c.view holds the panel.
    if (auto* panel = dynamic_cast<DevHudView*>(_c.view.get())) _c.menu = &panel->Menu();
    _c.level = TryFound<IGcLevel>(r);
    _c.controller = TryFound<IGameController>(r);
    _c.profiles = TryFound<IGameProfileManager>(r);
    _c.island = TryFound<IIslandProxy>(r);
    _c.hero = TryFound<IHeroTrunk>(r);
    if (auto pool = TryFound<Hay::Pool>(r)) {
        // The lambda holds the pool by shared_ptr, so the pool lives as long as this controller's
        // collaborators. With no pool, the function stays empty and Tick writes no text.
        _c.hayPool = [pool]() -> std::optional<std::pair<std::size_t, std::size_t>> {
            return std::make_pair(pool->NumActive(), pool->NumTotal());
        };
    }
    _c.ads = TryFound<IAdsManager>(r);
    _c.hints = TryFound<ITutorialHintsController>(r);
    _c.hud = TryFound<IHudView>(r);
    _c.navigator = TryFound<IUiNavigator>(r);
    _c.remoteConfig = TryFound<RemoteConfig>(r);
    _c.flags = TryFound<FeatureFlagsConfig>(r);
    _c.heroConfig = TryFound<HeroConfig>(r);
    _c.tapticConfig = TryFound<TapticConfig>(r);
    _c.app = engine::Application::Current();
    // The checker is looked up when the ANR button is pressed, not here, so constructing the HUD
    // asks nothing of the SDK.
    _c.anrChecker = [] { return sdk::Quorlane::ServiceLocator().Resolve<sdk::IAnrChecker>(); };
}

sdk::ILogger& DevHudController::Logger() const {
    return _c.logger ? *_c.logger : sdk::Quorlane::Logger();
}

// Rounds to the nearest whole number, halves away from zero, and keeps the sign apart so that no
// comma can follow the minus: -123 gives "-123".
std::string DevHudController::Thousands(double value) {
    const long long whole = std::llround(value);
    std::string digits = std::to_string(whole < 0 ? -whole : whole);
    // Works from the right, so an inserted comma does not shift the positions still to come. For
    // 1234567, at is 4 and then 1: "1234,567", then "1,234,567". Stopping at 0 keeps a three-digit
    // number free of a leading comma.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return whole < 0 ? "-" + digits : digits;
}

void DevHudController::Initialize() {
    // Leaving here keeps _started false, so Tick does nothing either, and no button is subscribed.
    if (!_c.flags || !_c.flags->WithDevHud || !engine::BuildFlags::IsDevelopmentBuild()) return;
    _started = true;
    if (_c.activator) {
        _c.activator->SetEnabled(true);
        _c.activator->OnActivateButtonClick().Subscribe([this] { Press(ClickCountToShow); }).AddTo(_subscriptions);
    }
    if (_c.menu) _c.menu->Start(_c.heroConfig, _c.tapticConfig);
    // Asks the manager anew at each event, so a handler works on the profile of that moment. Null
    // without a manager, which the callers check.
    auto profile = [this]() -> std::shared_ptr<GameProfile> {
        return _c.profiles ? _c.profiles->GetGameProfile() : nullptr;
    };
    if (_c.level) {
        _c.level->OnLoadingComplete()
            .Subscribe([this, profile] {
                // Stored before the view check, so the start time is known even in a scene without
                // the panel.
                if (_c.app) _tGameplayStart = _c.app->GetTime().ScaledTime();
                if (!_c.view) return;
                if (auto p = profile()) _c.view->SetLevelNumber(p->LevelNumber.Value());
                if (_c.remoteConfig)
                    _c.view->SetCustomString(
                        fmt::format("RC [flygHrdMpl]:  {}", _c.remoteConfig->FirstLevelYellowGrassHardnessMultiplier));
            })
            .AddTo(_subscriptions);
    }
    if (_c.island && _c.view) {
        // The handler uses _c.view unchecked because the subscription is made only when the view
        // is there. The hay text is refreshed here too, so it changes on an erase event, not when
        // the resource itself changes.
        _c.island->ErasedTotal()
            .Subscribe([this](int erased) {
                _c.view->SetGrassErased(Thousands(erased));
                if (_c.hero) _c.view->SetHayCollected(Thousands(_c.hero->Resource().Value()));
            })
            .AddTo(_subscriptions);
    }
    // What follows listens to the view's own buttons; the level and island subscriptions above are
    // already in place without it.
    if (!_c.view) return;
    IDevHudView& view = *_c.view;
    view.OnEnableUiClick().Subscribe([this] { Press(ClickCountToShowFromHidenUi); }).AddTo(_subscriptions);
    view.OnNextButtonPressed()
        .Subscribe([this] {
            if (_c.level) _c.level->TryGoToIslandDelta(1);
        })
        .AddTo(_subscriptions);
    view.OnPrevButtonPressed()
        .Subscribe([this] {
            if (_c.level) _c.level->TryGoToIslandDelta(-1);
        })
        .AddTo(_subscriptions);
    view.OnProgressButtonPressed()
        .Subscribe([this] {
            if (_c.level) _c.level->IncreaseProgress(ProgressAddon);
        })
        .AddTo(_subscriptions);
    view.OnAddSoftCcyButtonPressed()
        .Subscribe([this] {
            if (!_c.controller) return;
            _c.controller->AddSoftCcy(SoftCcyAddon);
            _c.controller->AddHardCcy(HardCcyAddon);
        })
        .AddTo(_subscriptions);
    view.OnLevelSelect()
        .Subscribe([this, profile](int number) {
            if (!_c.level) return;
            // The unlock comes after the jump because it goes to whichever level the profile then
            // reports as current, not to the number passed in.
            _c.level->GoToIsland(number);
            if (auto p = profile())
                if (auto current = p->CurrentLevel()) current->Unlocked.SetValue(true);
        })
        .AddTo(_subscriptions);
    view.OnCloseButtonPressed().Subscribe([this] { SetActive(false); }).AddTo(_subscriptions);
    view.OnANRButtonPressed()
        .Subscribe([this] {
            Logger().LogInfo("Test Anr");
            if (auto checker = _c.anrChecker ? _c.anrChecker() : nullptr) checker->GenerateTestAnr();
        })
        .AddTo(_subscriptions);
    view.OnDeleteSavesButtonPressed()
        .Subscribe([this] {
            if (_c.level) _c.level->ResetGame();
        })
        .AddTo(_subscriptions);
    view.OnNoInterToggle()
        .Subscribe([this](bool on) {
            if (_c.ads) _c.ads->AddRemoveBlocker(EAdsBlocker::DevMenu, on);
        })
        .AddTo(_subscriptions);
    // Rewarded ads granted without showing need the ads manager's free-reward switch, which it
    // does not have yet; the blocker part of the switch works.
    view.OnNoAdsToggle()
        .Subscribe([this](bool on) {
            if (_c.ads) _c.ads->AddRemoveBlocker(EAdsBlocker::DevMenu, on);
        })
        .AddTo(_subscriptions);
    view.OnHideUI().Subscribe([this](bool hide) { HideUi(hide); }).AddTo(_subscriptions);
    view.OnTestCrashClick().Subscribe([] { throw std::runtime_error(TestCrashMessage); }).AddTo(_subscriptions);
    view.OnRateUseReset()
        .Subscribe([profile] {
            if (auto p = profile(); p && p->Analitics) p->Analitics->IsFirstUsedUnload = false;
        })
        .AddTo(_subscriptions);
}

// One flag drives opposite states: hiding turns the HUD's visibility off and turns the
// enable-interface button on, whose presses are then the way back to the panel.
void DevHudController::HideUi(bool hide) {
    if (_c.hints) _c.hints->SetActive(ETutorialHint::None, hide);
    if (_c.hud) _c.hud->SetUiVisibility(!hide);
    if (_c.navigator) _c.navigator->SetUiDisabled(hide);
    if (_c.view) _c.view->SetEnableUiButtonState(hide);
}

void DevHudController::Press(int countToShow) {
    // Presses while the panel is up are ignored, so they neither count nor restart the window.
    if (_isActive) return;
    // Each press restarts the window, so ClickDelay limits the gap between two presses, not the
    // whole series. Both buttons share one counter and differ only in the count they ask for: with
    // 10, the tenth press makes 10 > 9 true and opens the panel.
    _clickTimer = ClickDelay;
    ++_clickCounter;
    if (_clickCounter > countToShow - 1) {
        _clickCounter = 0;
        SetActive(true);
    }
}

// The window runs on unscaled time, so a slowed or stopped game does not stretch it. The counter
// is cleared on the first tick that finds the timer at or below zero, one tick after it ran out.
// Without an application the timer stands still.
void DevHudController::Tick() {
    if (!_started) return;
    if (!_isActive) {
        if (_clickTimer <= 0.0f) {
            _clickCounter = 0;
        } else {
            _clickTimer -= _c.app ? _c.app->GetTime().UnscaledDeltaTime() : 0.0f;
        }
    }
    if (_c.view && _c.hayPool)
        if (auto counts = _c.hayPool()) _c.view->SetHayPool(fmt::format("{} / {}", counts->first, counts->second));
}

// The single place where the panel's state changes: the flag, the view and the time scale move
// together. The scale is written as 0 or 1, and an earlier value is not kept.
void DevHudController::SetActive(bool state) {
    _isActive = state;
    if (_c.view) _c.view->SetAcitve(state);
    if (_c.app) _c.app->GetTime().SetTimeScale(state ? 0.0f : 1.0f);
}

}  // namespace game
