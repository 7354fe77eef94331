/*
 * Turns changes to a component's flags into lifecycle callbacks. Each Run method that guards a
 * one-time step sets its flag before calling the virtual, so a callback that comes back in here
 * finds the new state and nothing runs twice. RunAwakeAndEnable leads to RunEnable, which queues
 * the component with the scene's manager for RunStart, and RunDestroy passes through RunDisable
 * first. Destroy only marks the component and tells the manager.
 */
#include "engine/core/Component.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

#include <exception>

namespace engine {

namespace {
// A throwing callback is a bug in that component; it is logged and the frame goes on.
template <typename F>
void Guarded(const char* what, Component& c, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("{} of a component on '{}' threw: {}", what, c.GetGameObject().Name(), e.what());
    } catch (...) {
        Log::Error("{} of a component on '{}' threw", what, c.GetGameObject().Name());
    }
}
}  // namespace

Component::~Component() = default;

// Bits as SceneManager::Callback numbers them.
void Component::FixedUpdate() {
    _noCallbacks |= 1u << 0;
}
void Component::Update() {
    _noCallbacks |= 1u << 1;
}
void Component::LateUpdate() {
    _noCallbacks |= 1u << 2;
}

// The getters here go through _gameObject, which is null until a GameObject attaches the
// component: don't call them from a constructor.
Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}
Scene& Component::GetScene() const {
    return _gameObject->GetScene();
}
Application& Component::GetApplication() const {
    return _gameObject->GetScene().GetApplication();
}

void Component::SetEnabled(bool enabled) {
    if (ComponentCast<Transform>(this)) return;
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (enabled && _gameObject) _gameObject->GetScene().Manager().Wake(*this);
    // Before Awake has run only the flag changes, and RunAwakeAndEnable reads it later. If Awake
    // itself calls SetEnabled(false), _awoken is already true, so RunDisable is reached but
    // returns, as OnEnable never ran.
    if (_destroyed || !_gameObject || !_gameObject->ActiveInHierarchy() || !_awoken) return;
    if (enabled)
        RunEnable();
    else
        RunDisable();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyed && _gameObject && _gameObject->ActiveInHierarchy();
}

void Component::Destroy() {
    if (ComponentCast<Transform>(this)) {
        Log::Warning("A Transform cannot be destroyed on its own ('{}'); destroy the GameObject",
                     _gameObject ? _gameObject->Name() : std::string());
        return;
    }
    if (_pendingDestroy || _destroyed) return;
    _pendingDestroy = true;
    if (_gameObject) _gameObject->GetScene().Manager().MarkDestroyDue();
}

// _enabled plays no part: disabling a component leaves its routines running.
bool Component::HaltsRoutines() const {
    return RefsCleared() || _pendingDestroy || _destroyed || !_gameObject || _gameObject->IsPendingDestroy() ||
           !_gameObject->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return GetApplication().Routines().Start(*this, std::move(routine));
}

void Component::RunAwakeAndEnable() {
    if (_destroyed) return;
    if (!_awoken) {
        _awoken = true;
        Guarded("Awake", *this, [&] { Awake(); });
    }
    // Awake may have disabled us or deactivated the object.
    if (_enabled && !_enabledCalled && IsActiveAndEnabled()) RunEnable();
}

void Component::RunEnable() {
    if (_enabledCalled || _destroyed) return;
    _enabledCalled = true;
    Guarded("OnEnable", *this, [&] { OnEnable(); });
    // _wantsStart keeps a component that is disabled and enabled again while waiting from being
    // queued twice.
    if (!_started && !_wantsStart && _gameObject) {
        _wantsStart = true;
        _gameObject->GetScene().Manager().QueueStart(*this);
    }
}

void Component::RunDisable() {
    if (!_enabledCalled) return;
    _enabledCalled = false;
    Guarded("OnDisable", *this, [&] { OnDisable(); });
}

void Component::RunStart() {
    // Cleared even when Start is refused below, so a component that was inactive at its turn is
    // queued again by its next RunEnable.
    _wantsStart = false;
    if (_started || _destroyed || _pendingDestroy || !IsActiveAndEnabled()) return;
    _started = true;
    if (_gameObject) _gameObject->GetScene().Manager().Wake(*this);
    Guarded("Start", *this, [&] { Start(); });
}

void Component::RunDestroy() {
    if (_destroyed) return;
    RunDisable();
    _destroyed = true;
    // A component that never woke gets no OnDestroy, but its refs are still cleared.
    if (_awoken) Guarded("OnDestroy", *this, [&] { OnDestroy(); });
    ClearRefs();
}

}  // namespace engine
