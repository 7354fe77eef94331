#pragma once
// A pooled piece of farm produce (hay bale, egg, milk, ...). One template carries a model per
// goods type; a spawn shows the model of the requested type and measures it, since piles space
// their layers by the model's height. Taken from Goods::Pool through IGoodsSpawner, never made per use.

#include "core/config/EGoods.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/MemoryPool.h"
#include "farm/goods/IGoods.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class GameObject;
}

namespace game {

struct GoodsModel {
    EGoods Type = EGoods::None;
    engine::Ref<engine::GameObject> Model;
};

class Goods : public engine::Component, public IGoods {
public:
    // Platform pool: 40 at first, doubling, group "Goods".
    class Pool : public engine::di::MemoryPool<Goods, glm::vec3, EGoods> {
    public:
        using MemoryPool::MemoryPool;

    protected:
        void Reinitialize(Goods& goods, glm::vec3 position, EGoods type) override;
    };

    EGoods Type() const override { return _type; }
    glm::vec3 Size() const override { return _size; }

    // Template set-up: one child model per goods type.
    void AddModel(EGoods type, engine::GameObject& model);
    const std::vector<GoodsModel>& Models() const { return _models; }

    // Shows the model of `type` and measures it (what the pool does on every spawn).
    void Setup(EGoods type);

private:
    std::vector<GoodsModel> _models;
    EGoods _type = EGoods::None;
    glm::vec3 _size{0.0f};
};

}  // namespace game
