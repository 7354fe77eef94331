/*
 * Prepares a pooled goods for its next use: the pool override places it, then Setup switches on
 * the model that matches the type and measures it.
 */
#include "farm/goods/Goods.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "farm/layout/RendererBounds.h"

namespace game {

void Goods::Pool::Reinitialize(Goods& goods, glm::vec3 position, EGoods type) {
    goods._type = type;
    goods.GetTransform().SetPosition(position);
    goods.Setup(type);
}

void Goods::AddModel(EGoods type, engine::GameObject& model) {
    _models.push_back(GoodsModel{type, engine::Ref<engine::GameObject>(&model)});
}

void Goods::Setup(EGoods type) {
    _type = type;
    engine::GameObject* shown = nullptr;
    for (auto& m : _models) {
        engine::GameObject* model = m.Model.Get();
        if (!model) continue;
        bool active = m.Type == type;
        model->SetActive(active);
        // If several models share a type, all are shown but the first sets the size; if none
        // matches, the size is zero.
        if (active && !shown) shown = model;
    }
    _size = shown ? RendererBoundsSize(*shown) : glm::vec3(0.0f);
}

}  // namespace game
