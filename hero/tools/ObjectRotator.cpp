/*
 * Turns the object a little each frame, by the frame time's share of a full turn.
 */
#include "hero/tools/ObjectRotator.h"

#include "engine/core/Application.h"
#include "engine/core/Transform.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

float ObjectRotator::LoopSeconds(float rotationPerMinute) {
    return rotationPerMinute > 0.0f ? 60.0f / rotationPerMinute : 0.0f;
}

void ObjectRotator::Update() {
    Step(GetApplication().GetTime().DeltaTime());
}

void ObjectRotator::Step(float dt) {
    float loop = LoopSeconds(_rotationPerMinute);
    // A zero or negative rate stands still.
    if (loop <= 0.0f) return;
    // At 30 turns a minute a loop lasts 2 s, so 0.5 s turns 90 degrees.
    float degrees = 360.0f * dt / loop;
    glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
    GetTransform().SetRotation(turn * GetTransform().Rotation());
}

}  // namespace game
