#pragma once
// The hero's root object as the farm's buildings see it: a transform on a test object that a
// test can hang colliders under.

#include "hero/facade/IHeroPlacement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace game::testing {

class FakeHeroPlacement final : public IHeroPlacement {
public:
    explicit FakeHeroPlacement(engine::Scene& scene) : _object(scene.CreateGameObject("Hero")) {}

    engine::Transform& Transform() const override { return _object.GetTransform(); }
    void SetActive(bool state) override { _object.SetActive(state); }
    void SetActive(bool state, const glm::vec3& position, const glm::quat& rotation) override {
        engine::Transform& t = Transform();
        t.SetPositionAndRotation(glm::vec3(position.x, t.Position().y, position.z), rotation);
        SetActive(state);
    }

private:
    engine::GameObject& _object;
};

}  // namespace game::testing
