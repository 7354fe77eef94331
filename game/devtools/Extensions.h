#pragma once
// Input actions as streams.

#include "engine/input/InputActions.h"
#include "engine/rx/Observable.h"

namespace game::Extensions {

// Each performed event of the action; disposing the subscription takes the handler off, unless
// the action is gone already (the project's key bindings go before a scene's cheats at quit).
inline engine::rx::Observable<engine::InputActionContext> PerformedAsObservable(engine::InputAction* action) {
    return engine::rx::Observable<engine::InputActionContext>(
        [action](engine::rx::Observer<engine::InputActionContext> observer) {
            if (!action) return engine::rx::Disposable{};
            const int id =
                action->performed.Add([observer](const engine::InputActionContext& c) { observer.OnNext(c); });
            return engine::rx::Disposable([action, id, alive = action->performed.Alive()] {
                if (!alive.expired()) action->performed.Remove(id);
            });
        });
}

}  // namespace game::Extensions
