/*
 * Hands out memory blocks from free lists, one per size class, and passes big or strongly aligned
 * requests on to malloc. A 16-byte header before each block says what it is, so Free and SizeOf
 * need only the pointer. Allocate reuses a held block or has MakeBlocks take new ones; Free puts
 * the block back at the head of its list. The lists and counts are guarded by one mutex, which is
 * not held during malloc or zeroing. The functions at the end serve one shared pool.
 */
#include "engine/core/BlockPool.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MOWLAND_POOL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with this macro, Clang through __has_feature. Defining the name
// twice with the same value is allowed.
#define MOWLAND_POOL_ASAN 1
#endif
#ifdef MOWLAND_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

// Sits right before every block. Its second word is where Bullet's own allocator keeps the
// malloc pointer of its blocks; ours holds a mark no user-space pointer can have, so the two can
// be told apart.
struct BlockPool::Header {
    void* word = nullptr;  // a pass-through block's malloc pointer; a held block's next
    std::uint64_t tag = 0;
};

namespace {

// The header and the class sizes are multiples of 16, so the blocks cut from one malloc keep its
// alignment to 16.
static_assert(alignof(std::max_align_t) >= BlockPool::Alignment, "malloc must give pooled blocks their alignment");

constexpr std::size_t HeaderSize = 16;
constexpr std::uint64_t MarkMask = 0xFFFF'0000'0000'0000ull;
constexpr std::uint64_t Mark = 0xB7A1'0000'0000'0000ull;
constexpr std::uint64_t StateLive = 1, StateHeld = 2, StateLarge = 3;
// A pass-through block keeps its size in the tag's middle bits.
constexpr int LargeSizeShift = 16;
// The size sits in bits 16 to 47 of the tag, between the state and the mark, so 32 bits are all it
// can have.
constexpr std::size_t LargestLarge = (std::size_t{1} << 32) - 1;

// The class takes the low byte and the state the next: a live block of class 10 ends in 010A.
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

static_assert(sizeof(BlockPool::Header) == HeaderSize);

char* PayloadOf(BlockPool::Header* h) {
    return reinterpret_cast<char*>(h) + HeaderSize;
}
BlockPool::Header* HeaderOf(void* block) {
    return reinterpret_cast<BlockPool::Header*>(static_cast<char*>(block) - HeaderSize);
}

}  // namespace

BlockPool::~BlockPool() {
    // With chunks, the held blocks lie inside them and go along, so the free lists are not walked.
    // Live blocks go too and must not be used after the pool.
    if (_refillBytes > 0) {
        while (void* chunk = _chunks) {
            _chunks = static_cast<Header*>(chunk)->word;
            std::free(chunk);
        }
        return;
    }
    // Without chunks each held block is a malloc of its own that begins at its header, so the
    // header pointer is what free() takes.
    for (Header*& head : _free)
        while (Header* h = head) {
            head = static_cast<Header*>(h->word);
            std::free(h);
        }
}

std::size_t BlockPool::ClassOf(std::size_t size) {
    // Steps of 16 up to 128: sizes 0 to 16 share class 0, and 128 is class 7.
    if (size <= 128) return size == 0 ? 0 : (size - 1) / 16;
    const std::size_t below = size - 1;
    const int top = std::bit_width(below) - 1;  // 2^top <= below < 2^(top+1), top >= 7
    // Above 128 each doubling is split into four classes. Size 200 gives below 199, top 7 and step
    // 32, so (199 - 128) / 32 = 2 and class 10.
    const std::size_t step = std::size_t{1} << (top - 2);
    return 8 + static_cast<std::size_t>(top - 7) * 4 + (below - (std::size_t{1} << top)) / step;
}

// The inverse of ClassOf, giving the largest size in a class: class 10 is 128 + 3 * 32 = 224,
// which holds the 200 bytes of the example there.
std::size_t BlockPool::ClassSize(std::size_t sizeClass) {
    if (sizeClass < 8) return 16 * (sizeClass + 1);
    const std::size_t top = 7 + (sizeClass - 8) / 4;
    return (std::size_t{1} << top) + ((sizeClass - 8) % 4 + 1) * (std::size_t{1} << (top - 2));
}

void* BlockPool::Allocate(std::size_t size, std::size_t alignment) {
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
            // At least one block, even when a single one is larger than the refill. With a refill
            // of 16384 bytes, class 10 fits 16384 / 240 = 68.
            const std::size_t fit = std::max<std::size_t>(1, _refillBytes / (HeaderSize + ClassSize(c)));
            // As many as the class has made so far, so it grows by 1, 1, 2, 4, 8 and on up to the
            // fit; a rarely used size stays small.
            count = std::clamp<std::size_t>(_made[c], 1, fit);
        }
    }
    if (h) {
        Unpoison(PayloadOf(h), size);
    } else {
        // The lock has been released by now, and must be, since MakeBlocks takes the same mutex.
        if (!(h = MakeBlocks(c, count))) return nullptr;
        Unpoison(PayloadOf(h), size);
        // A reused block needs no such call, as Free poisoned all of it and only the requested
        // bytes were opened again. Fresh memory from malloc is readable throughout.
        Poison(PayloadOf(h) + size, ClassSize(c) - size);
    }
    h->word = nullptr;
    h->tag = Tag(StateLive, c);
    Poison(h, HeaderSize);
    char* block = PayloadOf(h);
    // Clears only the bytes asked for; the tail behind them is poisoned.
    if (_zeroed) std::memset(block, 0, size);
    return block;
}

// Takes count blocks of a class in one malloc: hands back the first, holds the others.
BlockPool::Header* BlockPool::MakeBlocks(std::size_t c, std::size_t count) {
    // The caller passes a count of at least 1; the loop below starts at count - 1, which would
    // wrap for 0.
    const std::size_t stride = HeaderSize + ClassSize(c);
    // A lone block is its own malloc, reachable from nothing while live: a leak checker sees it.
    const bool chunked = _refillBytes > 0;
    char* raw = static_cast<char*>(std::malloc((chunked ? HeaderSize : 0) + count * stride));
    if (!raw) return nullptr;
    char* first = raw + (chunked ? HeaderSize : 0);
    std::lock_guard lock(_mutex);
    if (chunked) {
        // A chunk begins with a spare header whose first word links it to the chunk before, for
        // the destructor to follow.
        reinterpret_cast<Header*>(raw)->word = _chunks;
        _chunks = raw;
    }
    // Goes backwards so that the second block ends up at the head of the list and later requests
    // take rising addresses.
    for (std::size_t i = count - 1; i > 0; --i) {
        auto* h = reinterpret_cast<Header*>(first + i * stride);
        h->word = _free[c];
        h->tag = Tag(StateHeld, c);
        Poison(PayloadOf(h), ClassSize(c));
        _free[c] = h;
    }
    _made[c] += count;
    _counts.made += count;
    // The first block is counted as live right away: a refill of 4 adds 4 made, 3 held and 1 live.
    _counts.held += count - 1;
    ++_counts.mallocs;
    ++_counts.live;
    return reinterpret_cast<Header*>(first);
}

void* BlockPool::AllocateLarge(std::size_t size, std::size_t alignment) {
    if (size > LargestLarge) return nullptr;
    const std::size_t align = std::max(alignment, Alignment);
    // The spare bytes cover the rounding up to a stricter alignment.
    void* raw = std::malloc(size + HeaderSize + (align - Alignment));
    if (!raw) return nullptr;
    // Works for powers of two only. With raw at 0x1010 and align 64, 0x1020 is rounded up to
    // 0x1040, and the header takes the 16 bytes before that.
    const auto at = (reinterpret_cast<std::uintptr_t>(raw) + HeaderSize + align - 1) & ~(align - 1);
    char* block = reinterpret_cast<char*>(at);
    Header* h = HeaderOf(block);
    // The block may start further in than one header, so free() needs the original pointer.
    h->word = raw;
    h->tag = Tag(StateLarge, 0) | (static_cast<std::uint64_t>(size) << LargeSizeShift);
    Poison(h, HeaderSize);
    {
        std::lock_guard lock(_mutex);
        ++_counts.large;
        ++_counts.largeMade;
    }
    if (_zeroed) std::memset(block, 0, size);
    return block;
}

void BlockPool::Free(void* block) {
    if (!block) return;
    Header* h = HeaderOf(block);
    // Only the tag is opened until the mark has shown that the header is a pool's.
    Unpoison(&h->tag, sizeof h->tag);
    const std::uint64_t tag = h->tag;
    if ((tag & MarkMask) != Mark) {
        std::fprintf(stderr, "A block that is not a pool's was given to one\n");
        std::abort();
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
    // A second free of a block still in its list finds the held state and ends the program, before
    // the list could be linked into a loop.
    if (state != StateLive) {
        std::fprintf(stderr, "A pool's block was freed while not live (tag %llx)\n",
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

// Reads the word right before the block, so that memory must be readable. A block without the mark
// is not poisoned, as its header belongs to another allocator.
bool BlockPool::Marked(const void* block) {
    const auto* h = reinterpret_cast<const Header*>(static_cast<const char*>(block) - HeaderSize);
    Unpoison(&h->tag, sizeof h->tag);
    const bool marked = (h->tag & MarkMask) == Mark;
    if (marked) Poison(&h->tag, sizeof h->tag);
    return marked;
}

// A pooled block reports the size of its class, not the size asked for: 200 bytes report 224. A
// pass-through block reports its exact size.
std::size_t BlockPool::SizeOf(const void* block) {
    const auto* h = reinterpret_cast<const Header*>(static_cast<const char*>(block) - HeaderSize);
    Unpoison(&h->tag, sizeof h->tag);
    const std::uint64_t tag = h->tag;
    Poison(&h->tag, sizeof h->tag);
    if (StateOf(tag) == StateLarge) return static_cast<std::size_t>((tag & ~MarkMask) >> LargeSizeShift);
    return ClassSize(tag & 0xFF);
}

std::size_t BlockPool::SharedRefill() {
#ifdef MOWLAND_POOL_ASAN
    // Zero turns chunks off, so each block is its own malloc and the leak checker can report it by
    // itself.
    return 0;
#else
    return 16 * 1024;
#endif
}

std::size_t BlockPool::RoundUp(std::size_t size) {
    return size <= Largest ? ClassSize(ClassOf(size)) : size;
}

BlockPool::Counts BlockPool::GetCounts() const {
    std::lock_guard lock(_mutex);
    return _counts;
}

std::size_t BlockPool::MadeInClass(std::size_t sizeClass) const {
    std::lock_guard lock(_mutex);
    return sizeClass < ClassCount ? _made[sizeClass] : 0;
}

namespace blocks {

namespace {
// Never destroyed: a tween may be dropped by another static's destructor at exit.
BlockPool& Shared() {
    static auto* pool = new BlockPool(BlockPool::SharedRefill());
    return *pool;
}
}  // namespace

// Turns the pool's null into the exception that callers of an allocating function expect.
void* Take(std::size_t bytes) {
    void* block = Shared().Allocate(bytes);
    if (!block) throw std::bad_alloc();
    return block;
}

// The size is not needed, as the header holds the class. Null is accepted and does nothing.
void Give(void* block, std::size_t) noexcept {
    Shared().Free(block);
}

// Grows only when malloc was needed, so an unchanged number across some work means that the free
// lists served it all.
std::size_t BlocksMade() {
    const BlockPool::Counts c = Shared().GetCounts();
    return c.made + c.largeMade;
}

}  // namespace blocks

}  // namespace engine
