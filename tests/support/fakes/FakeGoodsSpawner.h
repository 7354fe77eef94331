/*
 * Hands out goods from a free list and builds a new object only when that list is empty. Despawn
 * deactivates a piece and puts it on the list, and Spawn takes the latest one back, reactivates it
 * and sets it up again. Tests can follow the traffic through the spawn counter and the despawn
 * record.
 */
#pragma once
// A goods spawner over plain scene objects with a box model of a chosen size, reusing what was
// despawned; MakeGoodsObject builds one such object.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "farm/goods/Goods.h"
#include "farm/goods/IGoodsSpawner.h"

#include <map>
#include <memory>
#include <vector>

namespace game::testing {

inline engine::GameObject& MakeGoodsObject(engine::Scene& scene, glm::vec3 size, EGoods type) {
    engine::GameObject& go = scene.CreateGameObject("Goods");
    Goods& goods = go.AddComponent<Goods>();
    engine::GameObject& model = go.CreateChild("Model");
    model.AddComponent<engine::MeshRenderer>(std::make_shared<engine::Mesh>(engine::Mesh::Box(size)), nullptr);
    goods.AddModel(type, model);
    return go;
}

class FakeGoodsSpawner final : public IGoodsSpawner {
public:
    FakeGoodsSpawner(engine::Scene& scene, glm::vec3 size) : _scene(scene), _size(size) {}

    Goods& Spawn(glm::vec3 position, EGoods type) override {
        Goods* goods = nullptr;
        if (!_free.empty()) {
            goods = _free.back();
            _free.pop_back();
            goods->GetGameObject().SetActive(true);
        } else {
            goods = MakeGoodsObject(_scene, _size, type).GetComponent<Goods>();
        }
        // Runs for new and reused pieces alike, since a reused one may carry another type, parent
        // and position from its last use.
        goods->Setup(type);
        goods->GetTransform().SetParent(nullptr);
        goods->GetTransform().SetPosition(position);
        ++spawned;
        return *goods;
    }
    // Expects a piece once per spawn, as there is no check for one already on the free list.
    void Despawn(Goods& goods) override {
        goods.GetGameObject().SetActive(false);
        _free.push_back(&goods);
        despawned.push_back(&goods);
    }

    int spawned = 0;
    // A history that keeps its entries when pieces are reused, unlike the free list.
    std::vector<Goods*> despawned;

private:
    engine::Scene& _scene;
    glm::vec3 _size;
    std::vector<Goods*> _free;
};

}  // namespace game::testing
