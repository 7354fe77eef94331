#pragma once

#include "engine/core/BlockPool.h"

namespace engine {

// The pool every Bullet world allocates from, its blocks zeroed like Bullet's own; never
// destroyed, so Bullet objects freed at exit still find it.
BlockPool& SharedBulletPool();

// Points Bullet's aligned allocation at SharedBulletPool(); calling it again does nothing. The
// first call swaps Bullet's allocator under it: make it before another thread uses Bullet.
void InstallBulletAllocator();

}  // namespace engine
