/*
 * Forwards spawns and despawns to the resolved Goods::Pool, whose Reinitialize places and sets up
 * the goods handed out.
 */
#include "farm/goods/GoodsSpawner.h"

#include "engine/di/Resolver.h"

namespace game {

GoodsSpawner::GoodsSpawner(engine::di::Resolver& resolver) : _pool(resolver.Resolve<Goods::Pool>()) {}

Goods& GoodsSpawner::Spawn(glm::vec3 position, EGoods type) {
    return _pool->Spawn(position, type);
}

void GoodsSpawner::Despawn(Goods& goods) {
    _pool->Despawn(goods);
}

}  // namespace game
