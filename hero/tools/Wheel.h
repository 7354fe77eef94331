#pragma once
// A rolling wheel of the vehicle: turns about its local x by the ground distance it travelled.

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace engine {
class MeshRenderer;
}

namespace game {

class Wheel final : public engine::Component {
public:
    explicit Wheel(bool inverse = false, engine::MeshRenderer* meshRenderer = nullptr)
        : _inverse(inverse), _meshRenderer(meshRenderer) {}

    // Degrees to turn for a horizontal travel d; 0 when the wheel has no size (never NaN).
    static float TurnDegrees(float distance, float circleLength, bool inverse);
    float CircleLength() const { return _circleLength; }

protected:
    void Start() override;
    void Update() override;

private:
    bool _inverse;
    engine::MeshRenderer* _meshRenderer;
    float _circleLength = 0.0f;
    glm::vec3 _prevPosition{0.0f};
};

}  // namespace game
