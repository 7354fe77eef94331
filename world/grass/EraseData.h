#pragma once
// One eraser's sweep of a frame: the capsule from its previous to its current centre (ground-plane
// x, z) with its radius.

#include <glm/vec2.hpp>

namespace game {

struct EraseData {
    glm::vec2 PreviousPosition{0.0f};
    glm::vec2 CurrentPosition{0.0f};
    float Radius = 0.0f;
};

}  // namespace game
