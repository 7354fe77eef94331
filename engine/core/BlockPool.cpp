#include "engine/core/BlockPool.h"

#include <algorithm>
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
constexpr std::size_t kChunk = 4096;

struct Lists {
    std::mutex lock;
    std::array<std::vector<void*>, kClasses> free;
    std::array<std::size_t, kClasses> carved{};  // blocks of each class ever made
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
    std::lock_guard guard(lists.lock);
    if (c >= kClasses) {
        ++lists.made;
        return ::operator new(bytes);
    }
    auto& free = lists.free[c];
    if (free.empty()) {
        // A page of blocks at once: the next ones of this size are ready when they are wanted.
        const std::size_t size = kSmallest << c;
        const std::size_t count = std::max<std::size_t>(1, kChunk / size);
        auto* chunk = static_cast<char*>(::operator new(size* count));
        lists.carved[c] += count;
        free.reserve(lists.carved[c]);  // every block of the class fits: a release never grows it
        for (std::size_t i = count; i-- > 0;) free.push_back(chunk + i * size);
        lists.made += count;
    }
    void* block = free.back();
    free.pop_back();
    return block;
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
    // Room was made when the block's chunk was: this never grows the list.
    lists.free[c].push_back(block);
}

std::size_t BlocksMade() {
    Lists& lists = Shared();
    std::lock_guard guard(lists.lock);
    return lists.made;
}

}  // namespace engine::blocks
