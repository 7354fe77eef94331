#pragma once
// A one-shot event: Execute delivers its argument to the current subscribers; nothing is kept or
// replayed. ReactiveCommand<> (or <void>) carries no value: Execute() with no argument.

#include "engine/rx/Observable.h"
#include "engine/rx/ObserverList.h"
#include "engine/rx/Unit.h"

#include <memory>
#include <type_traits>

namespace engine::rx {

template <typename T = Unit>
class ReactiveCommand : public Observable<T> {
public:
    ReactiveCommand() : ReactiveCommand(ObserverList<T>::Create()) {}
    ReactiveCommand(const ReactiveCommand&) = delete;
    ReactiveCommand& operator=(const ReactiveCommand&) = delete;
    ReactiveCommand(ReactiveCommand&&) noexcept = default;
    ReactiveCommand& operator=(ReactiveCommand&&) noexcept = default;

    void Execute(const T& parameter) { _observers->Next(parameter); }
    void Execute() requires std::is_same_v<T, Unit> { _observers->Next(Unit{}); }

private:
    explicit ReactiveCommand(std::shared_ptr<ObserverList<T>> observers)
        : Observable<T>([observers](Observer<T> observer) { return observers->Add(std::move(observer)); }),
          _observers(std::move(observers)) {}

    std::shared_ptr<ObserverList<T>> _observers;
};

template <>
class ReactiveCommand<void> : public ReactiveCommand<Unit> {};

}  // namespace engine::rx
