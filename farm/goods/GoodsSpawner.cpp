#include "farm/goods/GoodsSpawner.h"

#include "engine/di/Resolver.h"

namespace game {

GoodsSpawner::GoodsSpawner(engine::di::Resolver& resolver) : _pool(resolver.Resolve<Goods::Pool>()) {}

Goods& GoodsSpawner::Spawn(glm::vec3 positon, EGoods type) {
    return _pool->Spawn(positon, type);
}

void GoodsSpawner::Despawn(Goods& goods) {
    _pool->Despawn(goods);
}

}  // namespace game
