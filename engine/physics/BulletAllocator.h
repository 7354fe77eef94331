#pragma once

#include <array>
#include <cstddef>
#include <mutex>

namespace engine {

// Keeps the blocks Bullet frees, sorted by size class, and hands them out again: pairs that form
// and end every few frames (each one builds and drops a collision algorithm and its pair caches)
// then cost no malloc once the game has warmed up. Blocks are zeroed like Bullet's own. A class
// that runs dry takes new blocks in one malloc: as many as it has made so far, up to refillBytes
// (0: one block a malloc), so a class never holds more than twice the most it had live at once.
// Blocks above Largest and blocks asking for more than Alignment pass straight to malloc and
// free. Safe from any thread.
class BulletPool {
public:
    static constexpr std::size_t Largest = 64 * 1024;
    static constexpr std::size_t Alignment = 16;
    static constexpr std::size_t ClassCount = 44;

    explicit BulletPool(std::size_t refillBytes = 0) : _refillBytes(refillBytes) {}
    // Frees what the pool took from malloc; every block handed out must have come back.
    ~BulletPool();
    BulletPool(const BulletPool&) = delete;
    BulletPool& operator=(const BulletPool&) = delete;

    // alignment is a power of two; a null result only when malloc has nothing left.
    void* Allocate(std::size_t size, std::size_t alignment);
    // Also takes a block of Bullet's own allocator (one made before the pool was installed).
    void Free(void* block);

    // Size classes: 16-byte steps up to 128, then four a doubling up to Largest.
    static std::size_t ClassOf(std::size_t size);
    static std::size_t ClassSize(std::size_t sizeClass);

    struct Counts {
        std::size_t made = 0;     // pooled blocks taken from malloc so far
        std::size_t mallocs = 0;  // the mallocs they took
        std::size_t held = 0;     // pooled blocks waiting to be handed out again
        std::size_t live = 0;     // pooled blocks handed out
        std::size_t large = 0;    // pass-through blocks handed out
    };
    Counts GetCounts() const;
    // Pooled blocks taken from malloc for one size class.
    std::size_t MadeInClass(std::size_t sizeClass) const;

    struct Header;  // sits before every block

private:
    void* AllocateLarge(std::size_t size, std::size_t alignment);
    Header* MakeBlocks(std::size_t sizeClass, std::size_t count);

    const std::size_t _refillBytes;
    mutable std::mutex _mutex;  // the game runs Bullet on its main thread only: never contended
    void* _chunks = nullptr;    // every refill's malloc, when refills take several blocks
    std::array<Header*, ClassCount> _free{};
    std::array<std::size_t, ClassCount> _made{};
    Counts _counts;
};

// The pool every Bullet world allocates from; never destroyed, so Bullet objects freed at exit
// still find it. Under AddressSanitizer it makes one block a malloc, so the leak checker still
// names a Bullet object nobody deleted.
BulletPool& SharedBulletPool();

// Points Bullet's aligned allocation at SharedBulletPool(); calling it again does nothing. The
// first call swaps Bullet's allocator under it: make it before another thread uses Bullet.
void InstallBulletAllocator();

}  // namespace engine
