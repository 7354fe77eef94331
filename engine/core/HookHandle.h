#pragma once
// Handle of a function plugged into the Application (a stage hook or a quit handler). Copyable;
// Remove() unplugs it (safe during a frame, safe after the Application is gone). Not RAII: keep
// it, or wrap it in your owner's disposables.

#include <functional>
#include <memory>

namespace engine {

class HookHandle {
public:
    HookHandle() = default;
    explicit HookHandle(std::function<void()> remover) : _state(std::make_shared<State>(State{std::move(remover)})) {}

    void Remove() const {
        if (_state && _state->remover) {
            auto r = std::move(_state->remover);
            _state->remover = nullptr;
            r();
        }
    }
    bool IsAttached() const { return _state && _state->remover; }

private:
    struct State {
        std::function<void()> remover;
    };
    std::shared_ptr<State> _state;
};

}  // namespace engine
