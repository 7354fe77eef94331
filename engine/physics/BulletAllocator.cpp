#include "engine/physics/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MOWLAND_POOL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define MOWLAND_POOL_ASAN 1
#endif
#ifdef MOWLAND_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

// Sits right before every block. Its second word is where Bullet's own allocator keeps the
// malloc pointer of its blocks; ours holds a mark no user-space pointer can have, so Free tells
// the two apart.
struct BulletPool::Header {
    void* word = nullptr;  // a pass-through block's malloc pointer; a held block's next
    std::uint64_t tag = 0;
};

namespace {

static_assert(alignof(std::max_align_t) >= BulletPool::Alignment, "malloc must give pooled blocks their alignment");

constexpr std::size_t HeaderSize = 16;
constexpr std::uint64_t MarkMask = 0xFFFF'0000'0000'0000ull;
constexpr std::uint64_t Mark = 0xB7A1'0000'0000'0000ull;
constexpr std::uint64_t StateLive = 1, StateHeld = 2, StateLarge = 3;

constexpr std::uint64_t Tag(std::uint64_t state, std::size_t sizeClass) {
    return Mark | (state << 8) | sizeClass;
}
constexpr std::uint64_t StateOf(std::uint64_t tag) {
    return (tag >> 8) & 0xFF;
}

// A held block stays poisoned, so a use after free inside Bullet is still caught; so do a live
// block's header and its tail past the size asked for. A held block's header stays readable: the
// leak checker follows the free lists through it and finds nothing leaked.
void Poison(const void* p, std::size_t n) {
#ifdef MOWLAND_POOL_ASAN
    ASAN_POISON_MEMORY_REGION(p, n);
#else
    (void)p;
    (void)n;
#endif
}
void Unpoison(const void* p, std::size_t n) {
#ifdef MOWLAND_POOL_ASAN
    ASAN_UNPOISON_MEMORY_REGION(p, n);
#else
    (void)p;
    (void)n;
#endif
}

static_assert(sizeof(BulletPool::Header) == HeaderSize);

char* PayloadOf(BulletPool::Header* h) {
    return reinterpret_cast<char*>(h) + HeaderSize;
}
BulletPool::Header* HeaderOf(void* block) {
    return reinterpret_cast<BulletPool::Header*>(static_cast<char*>(block) - HeaderSize);
}

}  // namespace

BulletPool::~BulletPool() {
    if (_refillBytes > 0) {
        while (void* chunk = _chunks) {
            _chunks = static_cast<Header*>(chunk)->word;
            std::free(chunk);
        }
        return;
    }
    for (Header*& head : _free)
        while (Header* h = head) {
            head = static_cast<Header*>(h->word);
            std::free(h);
        }
}

std::size_t BulletPool::ClassOf(std::size_t size) {
    if (size <= 128) return size == 0 ? 0 : (size - 1) / 16;
    const std::size_t below = size - 1;
    const int top = std::bit_width(below) - 1;  // 2^top <= below < 2^(top+1), top >= 7
    const std::size_t step = std::size_t{1} << (top - 2);
    return 8 + static_cast<std::size_t>(top - 7) * 4 + (below - (std::size_t{1} << top)) / step;
}

std::size_t BulletPool::ClassSize(std::size_t sizeClass) {
    if (sizeClass < 8) return 16 * (sizeClass + 1);
    const std::size_t top = 7 + (sizeClass - 8) / 4;
    return (std::size_t{1} << top) + ((sizeClass - 8) % 4 + 1) * (std::size_t{1} << (top - 2));
}

void* BulletPool::Allocate(std::size_t size, std::size_t alignment) {
    if (size > Largest || alignment > Alignment) return AllocateLarge(size, alignment);
    const std::size_t c = ClassOf(size);
    Header* h = nullptr;
    std::size_t count = 1;
    {
        std::lock_guard lock(_mutex);
        if ((h = _free[c])) {
            _free[c] = static_cast<Header*>(h->word);
            --_counts.held;
            ++_counts.live;
        } else if (_refillBytes > 0) {
            const std::size_t fit = std::max<std::size_t>(1, _refillBytes / (HeaderSize + ClassSize(c)));
            count = std::clamp<std::size_t>(_made[c], 1, fit);
        }
    }
    if (h) {
        Unpoison(PayloadOf(h), size);
    } else {
        if (!(h = MakeBlocks(c, count))) return nullptr;
        Unpoison(PayloadOf(h), size);
        Poison(PayloadOf(h) + size, ClassSize(c) - size);
    }
    h->word = nullptr;
    h->tag = Tag(StateLive, c);
    Poison(h, HeaderSize);
    // Bullet's own allocator hands out zeroed memory; the simulation must see the same.
    char* block = PayloadOf(h);
    std::memset(block, 0, size);
    return block;
}

// Takes count blocks of a class in one malloc: hands back the first, holds the others.
BulletPool::Header* BulletPool::MakeBlocks(std::size_t c, std::size_t count) {
    const std::size_t stride = HeaderSize + ClassSize(c);
    // A lone block is its own malloc, reachable from nothing while live: a leak checker sees it.
    const bool chunked = _refillBytes > 0;
    char* raw = static_cast<char*>(std::malloc((chunked ? HeaderSize : 0) + count * stride));
    if (!raw) return nullptr;
    char* first = raw + (chunked ? HeaderSize : 0);
    std::lock_guard lock(_mutex);
    if (chunked) {
        reinterpret_cast<Header*>(raw)->word = _chunks;
        _chunks = raw;
    }
    for (std::size_t i = count - 1; i > 0; --i) {
        auto* h = reinterpret_cast<Header*>(first + i * stride);
        h->word = _free[c];
        h->tag = Tag(StateHeld, c);
        Poison(PayloadOf(h), ClassSize(c));
        _free[c] = h;
    }
    _made[c] += count;
    _counts.made += count;
    _counts.held += count - 1;
    ++_counts.mallocs;
    ++_counts.live;
    return reinterpret_cast<Header*>(first);
}

void* BulletPool::AllocateLarge(std::size_t size, std::size_t alignment) {
    const std::size_t align = std::max(alignment, Alignment);
    void* raw = std::malloc(size + HeaderSize + (align - Alignment));
    if (!raw) return nullptr;
    const auto at = (reinterpret_cast<std::uintptr_t>(raw) + HeaderSize + align - 1) & ~(align - 1);
    char* block = reinterpret_cast<char*>(at);
    Header* h = HeaderOf(block);
    h->word = raw;
    h->tag = Tag(StateLarge, 0);
    Poison(h, HeaderSize);
    {
        std::lock_guard lock(_mutex);
        ++_counts.large;
    }
    std::memset(block, 0, size);
    return block;
}

void BulletPool::Free(void* block) {
    if (!block) return;
    Header* h = HeaderOf(block);
    Unpoison(&h->tag, sizeof h->tag);
    const std::uint64_t tag = h->tag;
    if ((tag & MarkMask) != Mark) {
        // Bullet's own layout: the malloc pointer right before the block.
        std::free(reinterpret_cast<void*>(tag));
        return;
    }
    Unpoison(h, HeaderSize);
    const std::uint64_t state = StateOf(tag);
    if (state == StateLarge) {
        void* raw = h->word;
        {
            std::lock_guard lock(_mutex);
            --_counts.large;
        }
        std::free(raw);
        return;
    }
    if (state != StateLive) {
        std::fprintf(stderr, "Bullet freed a block that is not live (tag %llx)\n",
                     static_cast<unsigned long long>(tag));
        std::abort();
    }
    const std::size_t c = tag & 0xFF;
    Poison(block, ClassSize(c));
    std::lock_guard lock(_mutex);
    h->word = _free[c];
    h->tag = Tag(StateHeld, c);
    _free[c] = h;
    ++_counts.held;
    --_counts.live;
}

BulletPool::Counts BulletPool::GetCounts() const {
    std::lock_guard lock(_mutex);
    return _counts;
}

std::size_t BulletPool::MadeInClass(std::size_t sizeClass) const {
    std::lock_guard lock(_mutex);
    return sizeClass < ClassCount ? _made[sizeClass] : 0;
}

BulletPool& SharedBulletPool() {
#ifdef MOWLAND_POOL_ASAN
    constexpr std::size_t refill = 0;
#else
    constexpr std::size_t refill = 16 * 1024;
#endif
    static BulletPool* pool = new BulletPool(refill);
    return *pool;
}

namespace {

void* BulletAllocate(std::size_t size, int alignment) {
    return SharedBulletPool().Allocate(size, alignment > 0 ? static_cast<std::size_t>(alignment) : 1);
}
void BulletFree(void* block) {
    SharedBulletPool().Free(block);
}

}  // namespace

void InstallBulletAllocator() {
    // Blocks Bullet made before this point are in its own layout; Free tells them apart.
    static const bool installed = [] {
        btAlignedAllocSetCustomAligned(&BulletAllocate, &BulletFree);
        return true;
    }();
    (void)installed;
}

}  // namespace engine
