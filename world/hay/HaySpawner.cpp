/*
 * Adds one piece to an optional pool on each Update until the limit; frames without a pool count
 * too.
 */
#include "world/hay/HaySpawner.h"

#include "engine/di/Resolver.h"

namespace game {

void HaySpawner::Inject(engine::di::Resolver& resolver) {
    _pool = resolver.TryResolve<Hay::Pool>();
}

void HaySpawner::Update() {
    if (_frames >= HAY_POOL_SIZE) return;
    ++_frames;
    if (_pool) _pool->ExpandBy(1);
}

}  // namespace game
