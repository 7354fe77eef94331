#include "engine/physics/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>

namespace engine {

BlockPool& SharedBulletPool() {
    // Bullet's own allocator hands out zeroed memory; the simulation must see the same.
    static BlockPool* pool = new BlockPool(BlockPool::SharedRefill(), true);
    return *pool;
}

namespace {

void* BulletAllocate(std::size_t size, int alignment) {
    return SharedBulletPool().Allocate(size, alignment > 0 ? static_cast<std::size_t>(alignment) : 1);
}
void BulletFree(void* block) {
    if (!block) return;
    if (BlockPool::Marked(block)) {
        SharedBulletPool().Free(block);
        return;
    }
    // A block of Bullet's own allocator (made before the install): its malloc pointer sits right
    // before it.
    std::free(static_cast<void**>(block)[-1]);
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
