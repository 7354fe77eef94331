#pragma once
// A stream you push into: OnNext delivers to the current subscribers, OnCompleted ends the stream.
// Subject<void> (or Subject<Unit>) carries no value: OnNext() with no argument.

#include "engine/rx/Observable.h"
#include "engine/rx/ObserverList.h"
#include "engine/rx/Unit.h"

#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine::rx {

template <typename T>
class Subject : public Observable<T> {
public:
    Subject() : Subject(ObserverList<T>::Create()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    Subject(Subject&&) noexcept = default;
    Subject& operator=(Subject&&) noexcept = default;

    void OnNext(const T& value) { _observers->Next(value); }
    void OnNext() requires std::is_same_v<T, Unit> { _observers->Next(Unit{}); }
    void OnCompleted() { _observers->Completed(); }

    bool HasObservers() const { return _observers->Count() > 0; }
    std::size_t ObserverCount() const { return _observers->Count(); }

private:
    explicit Subject(std::shared_ptr<ObserverList<T>> observers)
        : Observable<T>([observers](Observer<T> observer) { return observers->Add(std::move(observer)); }),
          _observers(std::move(observers)) {}

    std::shared_ptr<ObserverList<T>> _observers;
};

template <>
class Subject<void> : public Subject<Unit> {};

}  // namespace engine::rx
