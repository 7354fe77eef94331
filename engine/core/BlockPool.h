#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <new>

namespace engine {

// Keeps the blocks a library frees (Bullet's pairs, SQLite's statement memory), sorted by size
// class, and hands them out again: what forms and ends every few frames then costs no malloc once
// the game has warmed up. A class that runs dry takes new blocks in one malloc: as many as it has
// made so far, up to refillBytes (0: one block a malloc), so a class never holds more than twice
// the most it had live at once. Blocks above Largest and blocks asking for more than Alignment
// pass straight to malloc and free. Every block carries a 16-byte header in front. Safe from any
// thread. Under AddressSanitizer held blocks are poisoned, so a use after free is still caught.
class BlockPool {
public:
    static constexpr std::size_t Largest = 64 * 1024;
    static constexpr std::size_t Alignment = 16;
    static constexpr std::size_t ClassCount = 44;

    // zeroed: every block comes back cleared, as calloc's would.
    explicit BlockPool(std::size_t refillBytes = 0, bool zeroed = false) : _refillBytes(refillBytes), _zeroed(zeroed) {}
    // Frees what the pool took from malloc; every block handed out must have come back.
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // alignment is a power of two; a null result only when malloc has nothing left.
    void* Allocate(std::size_t size, std::size_t alignment = Alignment);
    // A block of this pool, or null. Freeing a block twice stops the program.
    void Free(void* block);
    // Whether a block carries a pool's mark. Reads the 16 bytes before it: only for blocks that
    // are either a pool's or have that much of their owner's header in front (Bullet's do).
    static bool Marked(const void* block);
    // The bytes a live block of a pool can hold: at least what was asked. Only what was asked may
    // be touched (AddressSanitizer checks it): ask for RoundUp(n) to use it all.
    static std::size_t SizeOf(const void* block);
    // What Allocate(size) will be able to hold.
    static std::size_t RoundUp(std::size_t size);
    // The refill of a pool shared by a library: one block a malloc under AddressSanitizer, so
    // its leak checker still names a block nobody freed.
    static std::size_t SharedRefill();

    // Size classes: 16-byte steps up to 128, then four a doubling up to Largest.
    static std::size_t ClassOf(std::size_t size);
    static std::size_t ClassSize(std::size_t sizeClass);

    struct Counts {
        std::size_t made = 0;       // pooled blocks taken from malloc so far
        std::size_t mallocs = 0;    // the mallocs they took
        std::size_t held = 0;       // pooled blocks waiting to be handed out again
        std::size_t live = 0;       // pooled blocks handed out
        std::size_t large = 0;      // pass-through blocks handed out
        std::size_t largeMade = 0;  // pass-through blocks ever handed out
    };
    Counts GetCounts() const;
    // Pooled blocks taken from malloc for one size class.
    std::size_t MadeInClass(std::size_t sizeClass) const;

    struct Header;  // sits before every block

private:
    void* AllocateLarge(std::size_t size, std::size_t alignment);
    Header* MakeBlocks(std::size_t sizeClass, std::size_t count);

    const std::size_t _refillBytes;
    const bool _zeroed;
    mutable std::mutex _mutex;  // the game's users run on its main thread: never contended
    void* _chunks = nullptr;    // every refill's malloc, when refills take several blocks
    std::array<Header*, ClassCount> _free{};
    std::array<std::size_t, ClassCount> _made{};
    Counts _counts;
};

// The engine's own short-lived things (tweens, their callbacks and item lists, routine frames,
// subscription records) come and go in one shared pool, so starting them in a busy frame
// allocates nothing once the first ones have come and gone.
namespace blocks {

// A block of at least `bytes`, aligned for any scalar.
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
        static_assert(alignof(T) <= BlockPool::Alignment, "pooled blocks have the default alignment");
        void* block = Take(n * sizeof(T));
        if (!block) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* p, std::size_t n) noexcept { Give(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace blocks

}  // namespace engine
