#pragma once
// A stream of values: Subscribe hands in callbacks and returns the Disposable that ends the
// subscription. Subjects, properties, commands and timers are all Observables; the operators below
// build new Observables over them and never run anything until subscribed. A copy of an Observable
// is the same stream (it shares the source), so operators and lambdas may capture one freely.

#include "engine/core/BlockPool.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Pair.h"
#include "engine/rx/Unit.h"

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::rx {

template <typename T>
class ReadOnlyReactiveProperty;

namespace detail {

// Subscribers may take the value or ignore it: `[](int v) {...}` and `[] {...}` both fit.
template <typename T, typename F>
std::function<void(const T&)> ToHandler(F&& f) {
    using Fn = std::decay_t<F>;
    if constexpr (std::is_invocable_v<Fn&, const T&>) {
        return std::function<void(const T&)>(std::forward<F>(f));
    } else {
        static_assert(std::is_invocable_v<Fn&>, "a subscriber takes the stream's value or nothing");
        return [f = Fn(std::forward<F>(f))](const T&) mutable { f(); };
    }
}

// Several upstream subscriptions that end together.
inline Disposable Combine(std::vector<Disposable> parts) {
    auto shared = std::make_shared<std::vector<Disposable>>(std::move(parts));
    return Disposable([shared] {
        for (auto& part : *shared) part.Dispose();
    });
}

}  // namespace detail

template <typename T>
class Observable {
public:
    using ValueType = T;
    using SubscribeFunction = std::function<Disposable(Observer<T>)>;

    // An empty Observable never emits.
    Observable() = default;
    explicit Observable(SubscribeFunction subscribe) {
        if (subscribe)
            _subscribe = std::allocate_shared<const SubscribeFunction>(blocks::Allocator<SubscribeFunction>(),
                                                                       std::move(subscribe));
    }

    // --- Subscribing
    Disposable Subscribe(Observer<T> observer) const {
        return _subscribe ? (*_subscribe)(std::move(observer)) : Disposable{};
    }
    template <typename F>
    requires(!std::same_as<std::decay_t<F>, Observer<T>>) Disposable Subscribe(F&& onNext)
    const { return Subscribe(Observer<T>{detail::ToHandler<T>(std::forward<F>(onNext)), {}}); }
    template <typename F, typename C>
    Disposable Subscribe(F&& onNext, C&& onCompleted) const {
        return Subscribe(Observer<T>{detail::ToHandler<T>(std::forward<F>(onNext)), std::forward<C>(onCompleted)});
    }

    // The plain stream, without the subject's or property's own operations.
    Observable<T> AsObservable() const { return *this; }

    // --- Operators
    template <typename P>
    Observable<T> Where(P predicate) const {
        return Observable<T>([source = AsObservable(), predicate](Observer<T> observer) {
            return source.Subscribe(Observer<T>{[observer, predicate](const T& value) {
                                                    if (predicate(value)) observer.OnNext(value);
                                                },
                                                [observer] { observer.OnCompleted(); }});
        });
    }

    template <typename F, typename R = std::decay_t<std::invoke_result_t<F&, const T&>>>
    Observable<R> Select(F selector) const {
        return Observable<R>([source = AsObservable(), selector](Observer<R> observer) {
            return source.Subscribe(
                Observer<T>{[observer, selector](const T& value) { observer.OnNext(selector(value)); },
                            [observer] { observer.OnCompleted(); }});
        });
    }

    Observable<Unit> AsUnitObservable() const {
        return Select([](const T&) { return Unit{}; });
    }

    // Drops the first `count` values of each subscription.
    Observable<T> Skip(std::size_t count) const {
        return Observable<T>([source = AsObservable(), count](Observer<T> observer) {
            auto skipped = std::make_shared<std::size_t>(0);
            return source.Subscribe(Observer<T>{[observer, count, skipped](const T& value) {
                                                    if (*skipped < count) {
                                                        ++*skipped;
                                                        return;
                                                    }
                                                    observer.OnNext(value);
                                                },
                                                [observer] { observer.OnCompleted(); }});
        });
    }

    // The first value (matching the predicate), then completion; the upstream subscription ends there.
    Observable<T> First() const {
        return First([](const T&) { return true; });
    }
    template <typename P>
    Observable<T> First(P predicate) const {
        return Observable<T>([source = AsObservable(), predicate](Observer<T> observer) {
            struct State {
                bool done = false;
                Disposable upstream;
            };
            auto state = std::make_shared<State>();
            Disposable upstream = source.Subscribe(Observer<T>{[observer, predicate, state](const T& value) {
                                                                   if (state->done || !predicate(value)) return;
                                                                   state->done = true;
                                                                   observer.OnNext(value);
                                                                   observer.OnCompleted();
                                                                   state->upstream.Dispose();
                                                               },
                                                               [observer, state] {
                                                                   if (state->done) return;
                                                                   state->done = true;
                                                                   observer.OnCompleted();
                                                               }});
            // A replaying source may already have delivered the value inside Subscribe.
            if (state->done) {
                upstream.Dispose();
            } else {
                state->upstream = std::move(upstream);
            }
            return Disposable([state] {
                state->done = true;
                state->upstream.Dispose();
            });
        });
    }

    // From the second value on: the previous and the current one.
    Observable<Pair<T>> Pairwise() const {
        return Observable<Pair<T>>([source = AsObservable()](Observer<Pair<T>> observer) {
            auto previous = std::make_shared<std::optional<T>>();
            return source.Subscribe(Observer<T>{[observer, previous](const T& value) {
                                                    if (previous->has_value()) {
                                                        Pair<T> pair{**previous, value};
                                                        *previous = value;
                                                        observer.OnNext(pair);
                                                    } else {
                                                        *previous = value;
                                                    }
                                                },
                                                [observer] { observer.OnCompleted(); }});
        });
    }

    // Values of both streams as they come; completes when both have.
    Observable<T> Merge(const Observable<T>& other) const;

    // Once both have delivered a value: selector(latest of this, latest of other) on every value of either.
    template <typename U, typename F, typename R = std::decay_t<std::invoke_result_t<F&, const T&, const U&>>>
    Observable<R> CombineLatest(const Observable<U>& other, F selector) const;

    // Delivers `value` to each new subscriber before the stream's own values.
    Observable<T> StartWith(T value) const {
        return Observable<T>([source = AsObservable(), value](Observer<T> observer) {
            observer.OnNext(value);
            return source.Subscribe(std::move(observer));
        });
    }

    // Skips a value equal to the one delivered just before it.
    Observable<T> DistinctUntilChanged() const {
        return Observable<T>([source = AsObservable()](Observer<T> observer) {
            auto last = std::make_shared<std::optional<T>>();
            return source.Subscribe(Observer<T>{[observer, last](const T& value) {
                                                    if (last->has_value() && **last == value) return;
                                                    *last = value;
                                                    observer.OnNext(value);
                                                },
                                                [observer] { observer.OnCompleted(); }});
        });
    }

    // A property holding the latest value of this stream (defined in ReadOnlyReactiveProperty.h).
    ReadOnlyReactiveProperty<T> ToReadOnlyReactiveProperty() const;
    ReadOnlyReactiveProperty<T> ToReadOnlyReactiveProperty(T initialValue) const;

protected:
    // Shared by copies (a copy is the same stream), so handing a stream out allocates nothing.
    std::shared_ptr<const SubscribeFunction> _subscribe;
};

// Values of every stream as they come; completes when all have.
template <typename T>
Observable<T> Merge(std::vector<Observable<T>> sources) {
    return Observable<T>([sources = std::move(sources)](Observer<T> observer) {
        auto remaining = std::make_shared<std::size_t>(sources.size());
        if (sources.empty()) observer.OnCompleted();
        std::vector<Disposable> parts;
        parts.reserve(sources.size());
        for (const auto& source : sources) {
            parts.push_back(source.Subscribe(Observer<T>{[observer](const T& value) { observer.OnNext(value); },
                                                         [observer, remaining] {
                                                             if (--*remaining == 0) observer.OnCompleted();
                                                         }}));
        }
        return detail::Combine(std::move(parts));
    });
}

template <typename T, typename... More>
requires(std::convertible_to<More, Observable<T>>&&...) Observable<T> Merge(const Observable<T>& first,
                                                                            const More&... more) {
    return Merge(std::vector<Observable<T>>{first, Observable<T>(more)...});
}

template <typename T>
Observable<T> Observable<T>::Merge(const Observable<T>& other) const {
    return rx::Merge(std::vector<Observable<T>>{AsObservable(), other});
}

namespace detail {

template <typename... Ts, std::size_t... I>
Observable<std::tuple<Ts...>> CombineLatestImpl(std::index_sequence<I...>, const Observable<Ts>&... sources) {
    using Tuple = std::tuple<Ts...>;
    return Observable<Tuple>([sources = std::make_tuple(sources...)](Observer<Tuple> observer) {
        struct State {
            std::tuple<std::optional<Ts>...> latest;
            std::size_t completed = 0;
        };
        auto state = std::make_shared<State>();
        auto emit = [observer, state] {
            if ((std::get<I>(state->latest).has_value() && ...)) observer.OnNext(Tuple(*std::get<I>(state->latest)...));
        };
        auto done = [observer, state] {
            if (++state->completed == sizeof...(Ts)) observer.OnCompleted();
        };
        std::vector<Disposable> parts;
        parts.reserve(sizeof...(Ts));
        (parts.push_back(std::get<I>(sources).Subscribe(Observer<Ts>{[state, emit](const Ts& value) {
                                                                         std::get<I>(state->latest) = value;
                                                                         emit();
                                                                     },
                                                                     done})),
         ...);
        return Combine(std::move(parts));
    });
}

}  // namespace detail

// Once every stream has delivered a value: the tuple of the latest values, on every value of any.
template <typename... Ts>
requires(sizeof...(Ts) >= 2) Observable<std::tuple<Ts...>> CombineLatest(const Observable<Ts>&... sources) {
    return detail::CombineLatestImpl(std::index_sequence_for<Ts...>{}, sources...);
}

template <typename T>
template <typename U, typename F, typename R>
Observable<R> Observable<T>::CombineLatest(const Observable<U>& other, F selector) const {
    return rx::CombineLatest(AsObservable(), other).Select([selector](const std::tuple<T, U>& latest) {
        return selector(std::get<0>(latest), std::get<1>(latest));
    });
}

}  // namespace engine::rx
