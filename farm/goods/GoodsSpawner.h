/*
 * Puts the goods pool behind the spawner interface, so callers take and return goods without
 * naming the pool type.
 */
#pragma once
// IGoodsSpawner over the scene's Goods::Pool.

#include "engine/di/Interfaces.h"
#include "farm/goods/Goods.h"
#include "farm/goods/IGoodsSpawner.h"

#include <memory>

namespace engine::di {
class Resolver;
}

namespace game {

class GoodsSpawner final : public IGoodsSpawner {
public:
    using Interfaces = engine::di::Interfaces<IGoodsSpawner>;

    explicit GoodsSpawner(engine::di::Resolver& resolver);
    // Takes the pool directly, without a resolver; it must not be null, as both calls dereference
    // it.
    explicit GoodsSpawner(std::shared_ptr<Goods::Pool> pool) : _pool(std::move(pool)) {}

    Goods& Spawn(glm::vec3 position, EGoods type) override;
    void Despawn(Goods& goods) override;

private:
    std::shared_ptr<Goods::Pool> _pool;
};

}  // namespace game
