#pragma once
// Per-grass-type drawing values shared by every hay piece of that type ("_Color"), so all
// pieces share one material and differ only in this block.

#include <glm/vec4.hpp>

namespace game {

struct HayPropertyBlock {
    glm::vec4 Color{1.0f};  // "_Color"
};

}  // namespace game
