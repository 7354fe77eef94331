#include "engine/core/BlockPool.h"

#include <array>
#include <mutex>
#include <new>
#include <vector>

namespace engine::blocks {

namespace {

// Under the address sanitizer every block goes back to the heap, so a use after release is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif
constexpr std::size_t kSmallest = 32;
constexpr std::size_t kClasses = 8;  // 32 bytes up to 4 KiB

struct Lists {
    std::mutex lock;
    std::array<std::vector<void*>, kClasses> free;
    std::size_t made = 0;
};
// Never destroyed: a tween may be dropped by another static's destructor at exit.
Lists& Shared() {
    static auto* lists = new Lists();
    return *lists;
}

// The size class of a block, or kClasses when it is too large to keep.
std::size_t ClassOf(std::size_t bytes) {
    std::size_t c = 0;
    for (std::size_t size = kSmallest; size < bytes; size <<= 1) ++c;
    return c;
}

}  // namespace

bool Pooling() {
    return kPooling;
}

void* Take(std::size_t bytes) {
    const std::size_t c = kPooling ? ClassOf(bytes) : kClasses;
    Lists& lists = Shared();
    if (c >= kClasses) {
        std::lock_guard guard(lists.lock);
        ++lists.made;
        return ::operator new(bytes);
    }
    {
        std::lock_guard guard(lists.lock);
        if (auto& free = lists.free[c]; !free.empty()) {
            void* block = free.back();
            free.pop_back();
            return block;
        }
        ++lists.made;
    }
    return ::operator new(kSmallest << c);
}

void Give(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    const std::size_t c = kPooling ? ClassOf(bytes) : kClasses;
    if (c >= kClasses) {
        ::operator delete(block);
        return;
    }
    Lists& lists = Shared();
    std::lock_guard guard(lists.lock);
    try {
        lists.free[c].push_back(block);
    } catch (...) {
        ::operator delete(block);
    }
}

std::size_t BlocksMade() {
    Lists& lists = Shared();
    std::lock_guard guard(lists.lock);
    return lists.made;
}

}  // namespace engine::blocks
