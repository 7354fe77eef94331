/*
 * Turns the collider's enter and leave events into the interact and blur signals. SetActive
 * switches the collider off at once but on only after a delay.
 */
#include "hero/boosts/BoosterInteract.h"

#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"

namespace game {

namespace {

engine::Routine EnableAfter(engine::Collider* collider, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    collider->SetEnabled(true);
}

}  // namespace

void BoosterInteract::Awake() {
    if (_collider == nullptr) return;
    _disposables.Add(_collider->OnTriggerEnter.Subscribe([this](engine::Collider*) { _onInteract.Execute(); }));
    _disposables.Add(_collider->OnTriggerExit.Subscribe([this](engine::Collider*) { _onBlur.Execute(); }));
}

void BoosterInteract::SetActive(bool state) {
    // Cancels a pending switch-on first; otherwise hiding within the delay would be followed by
    // the collider coming back on.
    _enabling.Stop();
    if (_collider == nullptr) return;
    if (!state) {
        _collider->SetEnabled(false);
        return;
    }
    _enabling = StartRoutine(EnableAfter(_collider, _activateDelay));
}

}  // namespace game
