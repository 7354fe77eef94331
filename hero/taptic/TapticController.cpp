/*
 * Turns three event streams into haptic pulses. Initialize subscribes to them, Tick runs two
 * countdown timers down, and a rate-limited pulse fires when its timer has run out, then sets it
 * again. Events that come too early are dropped, not queued.
 */
#include "hero/taptic/TapticController.h"

#include "hero/taptic/ITaptic.h"

#include "engine/core/Log.h"
#include "engine/platform/IPrefs.h"

namespace game {

TapticController::TapticController(std::shared_ptr<ITaptic> taptic, const TapticConfig& config, Sources sources,
                                   std::shared_ptr<engine::IPrefs> prefs, std::function<float()> deltaTime)
    : _taptic(std::move(taptic)),
      _tapticConfig(config),
      _sources(std::move(sources)),
      _prefs(std::move(prefs)),
      _deltaTime(std::move(deltaTime)) {}

void TapticController::SetActive(bool state) {
    // The stored value is read for the log line alone; the switch follows the argument.
    int stored = _prefs ? _prefs->GetInt("Vibro", 0) : 0;
    engine::Log::Info("Vibro state = {}, previous in prefs : {}", state ? "True" : "False", stored);
    _taptic->SetActive(state);
}

void TapticController::Initialize() {
    _sources.erasedOne.Subscribe([this] { ErasedPulse(); }).AddTo(_lifetimeDisposables);
    // Set before the sale subscription that uses it; a limit of 5 a second gives a gap of 0.2 s.
    _unloadDelay = 1.0f / static_cast<float>(_tapticConfig.SellBlockMaxTapticInSecond);
    _sources.unloadHay.Subscribe([this] { UnloadPulse(); }).AddTo(_lifetimeDisposables);
    _sources.buyUpgrade.Subscribe([this] { UpgradePulse(); }).AddTo(_lifetimeDisposables);
}

void TapticController::Tick() {
    float dt = _deltaTime ? _deltaTime() : 0.0f;
    if (_erasedTimer > 0) _erasedTimer -= dt;
    if (_unloadTimer > 0) _unloadTimer -= dt;
}

void TapticController::ErasedPulse() {
    if (!_taptic->IsActive()) return;
    // With a limit of 10 a second and a ratio of 0.5, the gap set below is 0.1 s or 0.05 s, by the
    // flag's state at this event.
    float ratio = _isShortMedium ? _tapticConfig.ShorterTapticDelayRatio : 1.0f;
    // Flips on every event, not only on those that pulse.
    _isShortMedium = !_isShortMedium;
    if (_erasedTimer <= 0) {
        _taptic->Medium();
        _erasedTimer = (1.0f / _tapticConfig.GrassEraseMaxTapticInSecond) * ratio;
    }
}

void TapticController::UnloadPulse() {
    if (_taptic->IsActive() && _unloadTimer <= 0) {
        _taptic->Light();
        _unloadTimer = _unloadDelay;
    }
}

// Has no timer and leaves the on/off check to the adapter's Light.
void TapticController::UpgradePulse() {
    _taptic->Light();
}

}  // namespace game
