/*
 * Reveals an object once, after a configured delay. The first SetActive(true) starts a timer that
 * ends in Activate; _started stops a second timer, and _activated tells Awake that the wait is
 * over.
 */
#include "ui/tutorial/ActivationDelayHint.h"

#include "core/config/TutorialConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/EnumNames.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace game {

ActivationDelayHint::ActivationDelayHint(ETutorialHint type, std::shared_ptr<const TutorialConfig> config,
                                         std::function<void()> playEffect)
    : TutorialHintBase(type), _config(std::move(config)), _playEffect(std::move(playEffect)) {}

ActivationDelayHint::~ActivationDelayHint() {
    // The timer's lambda captures this, so it must not outlive the object.
    if (_timer) _timer->Kill();
}

void ActivationDelayHint::Awake() {
    if (isActive && !_activated) GetGameObject().SetActive(false);
}

void ActivationDelayHint::SetActive(bool on) {
    isActive = on;
    // Turning the hint off leaves a running timer alone, so the object still appears.
    if (!on || _started) return;
    _started = true;
    float delay = 0.0f;
    if (_config) {
        auto it = _config->CameraHintTransition.find(type);
        if (it != _config->CameraHintTransition.end())
            delay = it->second;
        else
            engine::Log::Error("Tutorial.json: CameraHintTransition has no entry for hint {}", engine::EnumName(type));
    }
    // The timer is not this object's: it runs while the object is still hidden.
    _timer = engine::tween::DelayedCall(delay, [this] { Activate(); });
}

void ActivationDelayHint::Activate() {
    _timer.reset();
    // Set before the object is switched on: an Awake run by that call would otherwise hide it
    // again.
    _activated = true;
    GetGameObject().SetActive(true);
    if (_playEffect) _playEffect();
}

}  // namespace game
