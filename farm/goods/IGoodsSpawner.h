#pragma once
// The farm's one way to take goods from the pool and give them back.

#include "core/config/EGoods.h"

#include <glm/vec3.hpp>

namespace game {

class Goods;

class IGoodsSpawner {
public:
    virtual ~IGoodsSpawner() = default;

    // An active goods of `type` at `position`, reset for this use.
    virtual Goods& Spawn(glm::vec3 position, EGoods type) = 0;
    virtual void Despawn(Goods& goods) = 0;
};

}  // namespace game
