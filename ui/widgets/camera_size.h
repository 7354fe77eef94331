#pragma once
// The size of the main camera's view for an orthographic half-height: (2 h aspect, 2 h) and half
// of it, with the aspect of the main camera's frame (the current Application's Renderer; the
// portrait fallback frame when there is none). The engine's camera keeps no orthographic size
// of its own, so the half-height is given.

#include <glm/vec2.hpp>

namespace game {

glm::vec2 CamSize(float orthographicHalfHeight);
glm::vec2 CamHalfSize(float orthographicHalfHeight);

}  // namespace game
