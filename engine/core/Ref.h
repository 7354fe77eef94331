#pragma once
// Weak handle to a RefTarget-derived object: reads null once the target is destroyed.
// Hold one instead of a raw pointer whenever the target may die first (other scenes, services).

#include "engine/core/RefTarget.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

namespace engine {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            _block = static_cast<const RefTarget*>(target)->RefBlockPtr();
            _ptr = target;
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    // Null once the target is gone.
    T* Get() const { return (_block && _block->target) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    // True when the handle once pointed at something that has since been destroyed.
    bool IsStale() const { return _block && !_block->target; }
    uint64_t Generation() const { return _block ? _block->generation : 0; }
    void Reset() {
        _block.reset();
        _ptr = nullptr;
    }

    // Same target (or both empty / both dead of the same target).
    bool operator==(const Ref& other) const { return _block == other._block; }
    bool operator!=(const Ref& other) const { return _block != other._block; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator!=(std::nullptr_t) const { return Get() != nullptr; }

private:
    std::shared_ptr<RefBlock> _block;
    T* _ptr = nullptr;
};

}  // namespace engine

template <typename T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const { return std::hash<uint64_t>()(r.Generation()); }
};
