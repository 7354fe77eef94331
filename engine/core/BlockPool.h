#pragma once
// Storage that short-lived things come and go in (tweens, their callbacks and item lists, routine
// frames): a block freed waits for the next one of its size class, so starting them in a busy
// frame allocates nothing once the first ones have come and gone. Large blocks come straight from
// the heap, and so does everything under the address sanitizer.

#include <cstddef>

namespace engine::blocks {

// A block of at least `bytes`, aligned for any scalar.
void* Take(std::size_t bytes);
void Give(void* block, std::size_t bytes) noexcept;
// Blocks made so far (taken while no freed one was waiting).
std::size_t BlocksMade();
// False where freed blocks are not kept (sanitized builds).
bool Pooling();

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

}  // namespace engine::blocks
