#pragma once
// An observable value: the state of services and the player profile. New subscribers get the
// current value at once, then one call per change; setting an equal value reports nothing unless
// forced. Hand out `const ReadOnlyReactiveProperty<T>&` (or a copy of it) where callers only read.

#include "engine/rx/ReadOnlyReactiveProperty.h"

#include <memory>
#include <utility>

namespace engine::rx {

template <typename T>
class ReactiveProperty : public ReadOnlyReactiveProperty<T> {
public:
    ReactiveProperty() : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initialValue) : ReadOnlyReactiveProperty<T>(MakeState(std::move(initialValue))) {}

    // One owner: copying would silently share the value, so only moves are allowed.
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;
    ReactiveProperty(ReactiveProperty&&) noexcept = default;
    ReactiveProperty& operator=(ReactiveProperty&&) noexcept = default;

    using ReadOnlyReactiveProperty<T>::Value;
    void SetValue(T value) { this->_state->Set(std::move(value), false); }
    // Reports the value even when it equals the current one.
    void SetValueAndForceNotify(T value) { this->_state->Set(std::move(value), true); }

private:
    static std::shared_ptr<detail::PropertyState<T>> MakeState(T initialValue) {
        auto state = std::make_shared<detail::PropertyState<T>>();
        state->value = std::move(initialValue);
        return state;
    }
};

}  // namespace engine::rx
