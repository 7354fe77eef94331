#pragma once
// The RAII handle every Subscribe, timer and delay returns: dropping it (or calling Dispose) runs the
// release action once. Move-only; keep it in the owner's CompositeDisposable with AddTo.

#include "engine/rx/IDisposable.h"

#include <functional>

namespace engine::rx {

class CompositeDisposable;

class [[nodiscard]] Disposable final : public IDisposable {
public:
    Disposable() = default;
    explicit Disposable(std::function<void()> onDispose);
    ~Disposable() override;

    Disposable(Disposable&& other) noexcept;
    // Releases what this handle held before taking over the other one.
    Disposable& operator=(Disposable&& other) noexcept;
    Disposable(const Disposable&) = delete;
    Disposable& operator=(const Disposable&) = delete;

    void Dispose() override;
    bool IsDisposed() const { return !_onDispose; }
    // Gives up ownership without releasing: the subscription then lives as long as its source.
    void Release() { _onDispose = nullptr; }
    // Hands this handle to the owner's set, which releases it with everything else.
    void AddTo(CompositeDisposable& owner) &&;

private:
    std::function<void()> _onDispose;
};

}  // namespace engine::rx
