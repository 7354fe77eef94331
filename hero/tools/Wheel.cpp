/*
 * Rolls a wheel by the ground it covers: Start measures the circumference and notes the position,
 * then each Update turns the distance moved since the last one into an angle.
 */
#include "hero/tools/Wheel.h"

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

float Wheel::TurnDegrees(float distance, float circleLength, bool inverse) {
    // Negated so that a NaN length also returns 0 instead of reaching the division.
    if (!(circleLength > 1e-6f)) return 0.0f;
    // A circumference of 2 and a distance of 0.5 give 90 degrees.
    float degrees = distance * 360.0f / circleLength;
    return inverse ? -degrees : degrees;
}

void Wheel::Start() {
    engine::MeshRenderer* renderer =
        _meshRenderer ? _meshRenderer : GetGameObject().GetComponent<engine::MeshRenderer>();
    if (renderer && renderer->GetMesh()) {
        const auto& mesh = *renderer->GetMesh();
        float halfHeight = (mesh.BoundsMax().y - mesh.BoundsMin().y) * 0.5f * renderer->GetTransform().LossyScale().y;
        _circleLength = 2.0f * 3.14159265f * halfHeight;
    }
    _prevPosition = GetTransform().Position();
}

void Wheel::Update() {
    glm::vec3 p = GetTransform().Position();
    // Height is left out, so a rise or drop alone turns nothing.
    float d = glm::length(glm::vec2(p.x - _prevPosition.x, p.z - _prevPosition.z));
    float degrees = TurnDegrees(d, _circleLength, _inverse);
    if (degrees != 0.0f)
        GetTransform().SetLocalRotation(GetTransform().LocalRotation() *
                                        glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)));
    _prevPosition = p;
}

}  // namespace game
