#pragma once
// Storage for tweens, their callbacks and their item lists: blocks freed by one tween wait for
// the next one of the same size class, so starting tweens in a busy frame allocates nothing once
// the first ones have come and gone. Main-thread use; the lists are guarded anyway.

#include <cstddef>

namespace engine::tween::pool {

// A block of at least `bytes` (aligned for any scalar); large ones come straight from the heap.
void* Take(std::size_t bytes);
void Give(void* block, std::size_t bytes) noexcept;
// Blocks made so far (taken while no freed one was waiting).
std::size_t BlocksMade();

// For allocate_shared and containers.
template <typename T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <typename U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t), "pooled blocks have the default alignment");
        return static_cast<T*>(Take(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { Give(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine::tween::pool
