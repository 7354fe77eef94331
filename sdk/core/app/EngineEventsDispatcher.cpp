/*
 * Turns the engine's focus and pause properties into change events, dropping values equal to the
 * last one seen.
 */
#include "sdk/core/app/EngineEventsDispatcher.h"

#include "engine/platform/AppEvents.h"

namespace sdk {

EngineEventsDispatcher::EngineEventsDispatcher(engine::AppEvents* events) {
    if (events == nullptr) return;
    // Both fields are read before subscribing, so the replayed value matches and raises no event.
    _isFocused = events->Focused().Value();
    _isPaused = events->Paused().Value();
    // The properties replay their current value on subscribe; only changes are relayed.
    events->Focused().Subscribe([this](bool focused) { SetFocus(focused); }).AddTo(_subscriptions);
    events->Paused().Subscribe([this](bool paused) { SetPause(paused); }).AddTo(_subscriptions);
}

void EngineEventsDispatcher::SetFocus(bool focused) {
    if (focused == _isFocused) return;
    // Stored before the event, so a handler asking IsFocused gets the new state.
    _isFocused = focused;
    _onFocus.Invoke(focused);
}

void EngineEventsDispatcher::SetPause(bool paused) {
    if (paused == _isPaused) return;
    _isPaused = paused;
    _onPause.Invoke(paused);
}

}  // namespace sdk
