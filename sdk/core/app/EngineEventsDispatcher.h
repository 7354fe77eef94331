#pragma once
// Relays the engine's focus and pause changes (engine::AppEvents) to SDK listeners; raises
// OnDispatcherDestroy when the SDK object it serves goes away.

#include "sdk/core/app/IEngineEventsDispatcher.h"

#include "engine/rx/CompositeDisposable.h"

namespace engine {
class AppEvents;
}

namespace sdk {

class EngineEventsDispatcher final : public IEngineEventsDispatcher {
public:
    // No events source: focused and never paused.
    explicit EngineEventsDispatcher(engine::AppEvents* events);

    Event<bool>& OnFocus() override { return _onFocus; }
    Event<bool>& OnPause() override { return _onPause; }
    Event<>& OnDispatcherDestroy() override { return _onDestroy; }
    bool IsPaused() const override { return _isPaused; }
    bool IsFocused() const override { return _isFocused; }

    // Also for tests and for platforms without AppEvents.
    void SetFocus(bool focused);
    void SetPause(bool paused);
    void NotifyDestroyed() { _onDestroy.Invoke(); }

private:
    bool _isPaused = false;
    bool _isFocused = true;
    Event<bool> _onFocus;
    Event<bool> _onPause;
    Event<> _onDestroy;
    engine::rx::CompositeDisposable _subscriptions;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::EngineEventsDispatcher, sdk::IEngineEventsDispatcher);
