#pragma once
// The hero as the hay systems see it: a transform on a test object, a settable trunk total,
// gather radius and force-collect state, and the pieces it was handed.

#include "world/hay/Hay.h"
#include "world/hay/IHayCollector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <vector>

namespace game::testing {

class FakeHayCollector final : public IHayCollector {
public:
    explicit FakeHayCollector(engine::Scene& scene) : _object(scene.CreateGameObject("Hero")) {}

    engine::Transform& Transform() const override { return _object.GetTransform(); }
    int Total() const override { return total; }
    void LoadHay(Hay& hay) override {
        loaded.push_back(&hay);
        if (countLoads) ++total;
    }
    bool ForceCollectState() const override { return force; }
    float HayTriggerRadius() const override { return radius; }

    int total = 0;
    bool countLoads = false;
    bool force = false;
    float radius = 3.0f;
    std::vector<Hay*> loaded;

private:
    engine::GameObject& _object;
};

}  // namespace game::testing
