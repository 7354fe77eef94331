#pragma once
// Input actions as streams.

#include "engine/input/InputActions.h"
#include "engine/rx/Observable.h"

namespace game::Extensions {

// Each performed event of the action; disposing the subscription takes the handler off. The
// action must outlive the subscription (the key bindings live for the whole run).
inline engine::rx::Observable<engine::InputActionContext> PerformedAsObservable(engine::InputAction* action) {
    return engine::rx::Observable<engine::InputActionContext>(
        [action](engine::rx::Observer<engine::InputActionContext> observer) {
            if (!action) return engine::rx::Disposable{};
            const int id =
                action->performed.Add([observer](const engine::InputActionContext& c) { observer.OnNext(c); });
            return engine::rx::Disposable([action, id] { action->performed.Remove(id); });
        });
}

}  // namespace game::Extensions
