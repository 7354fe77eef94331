#pragma once

#include <glm/vec2.hpp>

#include <cstdint>

namespace game {

enum class EAnimalState : int32_t { None = 0, Idle = 1, FreeMove = 2, MoveToFeed = 3, Eat = 4 };

// Where an animal wanders: a rectangle of the ground plane (x, z), min corner and size.
struct AnimalWalkArea {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 Center() const { return min + size * 0.5f; }
};

}  // namespace game
