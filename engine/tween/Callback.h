#pragma once
// The callable a tween keeps (a completion, an update, a setter): built from any lambda or
// std::function, held in pooled storage and shared by copies, so starting a tween with a callback
// and running it each frame allocates nothing once the pool is warm. A copy calls the same
// callable (its captures are not duplicated); an empty std::function or function pointer makes an
// empty callback.

#include "engine/tween/TweenPool.h"

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine::tween {

template <typename Signature>
class Callback;

template <typename R, typename... Args>
class Callback<R(Args...)> {
public:
    Callback() noexcept = default;
    Callback(std::nullptr_t) noexcept {}
    template <typename F, typename Fn = std::decay_t<F>,
              typename = std::enable_if_t<!std::is_same_v<Fn, Callback> && std::is_invocable_r_v<R, Fn&, Args...>>>
    Callback(F&& f) {
        if constexpr (std::is_constructible_v<bool, const Fn&>)
            if (!static_cast<bool>(f)) return;
        static_assert(alignof(Fn) <= alignof(std::max_align_t), "over-aligned callable");
        void* block = pool::Take(sizeof(Holder<Fn>));
        try {
            _holder = ::new (block) Holder<Fn>(std::forward<F>(f));
        } catch (...) {
            pool::Give(block, sizeof(Holder<Fn>));
            throw;
        }
    }
    Callback(const Callback& other) noexcept : _holder(other._holder) {
        if (_holder) ++_holder->uses;
    }
    Callback(Callback&& other) noexcept : _holder(std::exchange(other._holder, nullptr)) {}
    Callback& operator=(const Callback& other) noexcept {
        Callback(other).Swap(*this);
        return *this;
    }
    Callback& operator=(Callback&& other) noexcept {
        Callback(std::move(other)).Swap(*this);
        return *this;
    }
    Callback& operator=(std::nullptr_t) noexcept {
        Callback().Swap(*this);
        return *this;
    }
    ~Callback() {
        if (_holder && --_holder->uses == 0) _holder->destroy(_holder);
    }

    explicit operator bool() const noexcept { return _holder != nullptr; }
    R operator()(Args... args) const { return _holder->invoke(_holder, std::forward<Args>(args)...); }

private:
    struct Base {
        R (*invoke)(Base*, Args&&...);
        void (*destroy)(Base*) noexcept;
        long uses = 1;
    };
    template <typename Fn>
    struct Holder : Base {
        template <typename F>
        explicit Holder(F&& f) : Base{&Invoke, &Destroy}, fn(std::forward<F>(f)) {}
        static R Invoke(Base* b, Args&&... args) {
            return std::invoke(static_cast<Holder*>(b)->fn, std::forward<Args>(args)...);
        }
        static void Destroy(Base* b) noexcept {
            auto* self = static_cast<Holder*>(b);
            self->~Holder();
            pool::Give(self, sizeof(Holder));
        }
        Fn fn;
    };

    void Swap(Callback& other) noexcept { std::swap(_holder, other._holder); }

    Base* _holder = nullptr;
};

}  // namespace engine::tween
