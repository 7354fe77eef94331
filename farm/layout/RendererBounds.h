#pragma once
// World-space bounding-box size of the first mesh renderer of an object or its children; goods
// and money packs are measured this way for pile spacing.

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace game {

// Zero when the object has no mesh renderer with a mesh.
glm::vec3 RendererBoundsSize(const engine::GameObject& object);

// The world-space box around a renderer's mesh (all eight corners transformed); false without a mesh.
bool RendererWorldBounds(const engine::MeshRenderer& renderer, glm::vec3& min, glm::vec3& max);

}  // namespace game
