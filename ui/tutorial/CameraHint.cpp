/*
 * Runs a camera fly-over once, as a small state machine over elapsed time. SetActive reads the
 * timings and schedules the run, Update feeds Step, and Step activates, releases and completes it.
 * _scheduled spans the whole run, while _hasRun and _released mark how far it has got.
 */
#include "ui/tutorial/CameraHint.h"

#include "core/config/TutorialConfig.h"
#include "core/controller/GameEvents.h"
#include "core/utils/GameTime.h"
#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "engine/render/VirtualCamera.h"
#include "engine/text/EnumNames.h"
#include "farm/buildings/Buildings.h"
#include "hero/control/IJoystickController.h"

#include <string>

namespace game {

namespace {

// A missing entry counts as 0 seconds; it is logged only for a required table.
float EntryOf(const std::map<ETutorialHint, float>& table, ETutorialHint type, bool required, const char* name) {
    auto it = table.find(type);
    if (it != table.end()) return it->second;
    if (required) engine::Log::Error("Tutorial.json: {} has no entry for camera hint {}", name, engine::EnumName(type));
    return 0.0f;
}

}  // namespace

CameraHint::CameraHint(ETutorialHint type, engine::VirtualCamera* camera) : TutorialHintBase(type), _camera(camera) {}

void CameraHint::Inject(engine::di::Resolver& resolver) {
    Sources sources;
    sources.buildings = resolver.TryResolve<Buildings>();
    sources.joystick = resolver.TryResolve<IJoystickController>();
    sources.config = resolver.TryResolve<TutorialConfig>();
    sources.events = resolver.TryResolve<GameEvents>();
    Construct(std::move(sources));
}

void CameraHint::SetActive(bool on) {
    isActive = on;
    // Turning the hint off does not cancel a run, and turning it on again neither restarts nor
    // repeats one.
    if (_hasRun || !on || _scheduled) return;
    const TutorialConfig* config = _sources.config.get();
    _delay = config ? EntryOf(config->CameraHintShowDelay, type, false, "CameraHintShowDelay") : 0.0f;
    _duration = config ? EntryOf(config->CameraHintShowDuration, type, true, "CameraHintShowDuration") : 0.0f;
    _transition = config ? EntryOf(config->CameraHintTransition, type, true, "CameraHintTransition") : 0.0f;
    _scheduled = true;
    _released = false;
    _elapsed = 0.0f;
    if (_delay <= 0.0f) Activate();
}

void CameraHint::Update() {
    if (_scheduled) Step(GameTime::DeltaTime());
}

void CameraHint::Step(float dt) {
    if (!_scheduled) return;
    _elapsed += dt;
    if (!_hasRun && _elapsed >= _delay) Activate();
    // With delay 1, duration 2 and transition 0.5, the camera takes over at 1, is released at 3
    // and the run completes at 3.5. The checks are separate ifs in this order, so one long frame
    // can pass through several stages.
    if (_hasRun && !_released && _elapsed >= _delay + _duration) {
        _released = true;
        if (_camera) _camera->SetPriority(0);
    }
    if (_released && _elapsed >= _delay + _duration + _transition) {
        // Cleared before the event, so listeners already see IsRunning() as false.
        _scheduled = false;
        if (_sources.joystick) _sources.joystick->SetActive(true);
        if (_sources.events) _sources.events->OnCameraHintComplete.Execute(type);
    }
}

void CameraHint::Activate() {
    // Closes any building screen before the camera leaves the hero.
    if (_sources.buildings) _sources.buildings->Active.SetValue(EBuilding::None);
    _hasRun = true;
    if (_camera) _camera->SetPriority(ActivePriority);
    if (_sources.joystick) _sources.joystick->SetActive(false);
}

}  // namespace game
