#pragma once
// What a subscriber hands to a stream: a value callback and an optional completion callback.

#include <functional>
#include <utility>

namespace engine::rx {

template <typename T>
struct Observer {
    std::function<void(const T&)> onNext;
    std::function<void()> onCompleted;

    void OnNext(const T& value) const {
        if (onNext) onNext(value);
    }
    void OnCompleted() const {
        if (onCompleted) onCompleted();
    }
};

}  // namespace engine::rx
