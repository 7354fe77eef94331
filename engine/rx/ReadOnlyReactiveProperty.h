#pragma once
// The read-only side of a ReactiveProperty: the current value, and a stream that replays it to
// each new subscriber and then reports every change. Copies are views of the same property.
// A property built from a stream (ToReadOnlyReactiveProperty) may have no value until it emits.

#include "engine/rx/Observable.h"
#include "engine/rx/ObserverList.h"

#include <concepts>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace engine::rx {

namespace detail {

template <typename T>
struct PropertyState {
    std::optional<T> value;
    std::shared_ptr<ObserverList<T>> observers = ObserverList<T>::Create();
    Disposable source;  // the upstream subscription of a derived property

    // Equal values are not reported unless forced (types without == are always reported).
    void Set(T next, bool force) {
        if constexpr (std::equality_comparable<T>) {
            if (!force && value.has_value() && *value == next) return;
        }
        value = std::move(next);
        // Deliver a copy: a handler may set the property again while this raise runs.
        T delivered = *value;
        observers->Next(delivered);
    }
};

}  // namespace detail

template <typename T>
class ReadOnlyReactiveProperty : public Observable<T> {
public:
    bool HasValue() const { return _state->value.has_value(); }
    // Throws when a derived property has not received a value yet.
    const T& Value() const {
        if (!_state->value) throw std::logic_error("ReadOnlyReactiveProperty has no value yet");
        return *_state->value;
    }

protected:
    explicit ReadOnlyReactiveProperty(std::shared_ptr<detail::PropertyState<T>> state)
        : Observable<T>(MakeSubscribe(state)), _state(std::move(state)) {}

    std::shared_ptr<detail::PropertyState<T>> _state;

private:
    friend class Observable<T>;

    static typename Observable<T>::SubscribeFunction MakeSubscribe(std::shared_ptr<detail::PropertyState<T>> state) {
        return [state](Observer<T> observer) {
            // Subscribed before the replay, so a change made by the replay's own handler reaches it too.
            auto replay = observer;
            Disposable subscription = state->observers->Add(std::move(observer));
            if (state->value) {
                T current = *state->value;
                replay.OnNext(current);
            }
            return subscription;
        };
    }

    static ReadOnlyReactiveProperty FromSource(const Observable<T>& source, std::optional<T> initial) {
        auto state = std::make_shared<detail::PropertyState<T>>();
        state->value = std::move(initial);
        std::weak_ptr<detail::PropertyState<T>> weak = state;
        state->source = source.Subscribe(Observer<T>{[weak](const T& value) {
                                                         if (auto s = weak.lock()) s->Set(value, false);
                                                     },
                                                     [weak] {
                                                         if (auto s = weak.lock()) s->observers->Completed();
                                                     }});
        return ReadOnlyReactiveProperty(std::move(state));
    }
};

template <typename T>
ReadOnlyReactiveProperty<T> Observable<T>::ToReadOnlyReactiveProperty() const {
    return ReadOnlyReactiveProperty<T>::FromSource(*this, std::nullopt);
}

template <typename T>
ReadOnlyReactiveProperty<T> Observable<T>::ToReadOnlyReactiveProperty(T initialValue) const {
    return ReadOnlyReactiveProperty<T>::FromSource(*this, std::move(initialValue));
}

}  // namespace engine::rx
