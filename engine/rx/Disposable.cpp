#include "engine/rx/Disposable.h"

#include "engine/rx/CompositeDisposable.h"

#include <utility>

namespace engine::rx {

Disposable::Disposable(std::function<void()> onDispose) : _onDispose(std::move(onDispose)) {}

Disposable::~Disposable() {
    Dispose();
}

Disposable::Disposable(Disposable&& other) noexcept : _onDispose(std::exchange(other._onDispose, nullptr)) {}

Disposable& Disposable::operator=(Disposable&& other) noexcept {
    if (this != &other) {
        Dispose();
        _onDispose = std::exchange(other._onDispose, nullptr);
    }
    return *this;
}

void Disposable::Dispose() {
    // Cleared before the call, so a release action that reaches this handle again does nothing.
    auto action = std::exchange(_onDispose, nullptr);
    if (action) action();
}

void Disposable::AddTo(CompositeDisposable& owner) && {
    owner.Add(std::move(*this));
}

}  // namespace engine::rx
