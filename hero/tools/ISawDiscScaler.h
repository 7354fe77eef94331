#pragma once
// One saw disc's size: the blade-size and max-damage boosts widen and thicken it (and the grass
// eraser under it), and their end resets it.

#include <glm/vec3.hpp>

namespace game {

class ISawDiscScaler {
public:
    virtual ~ISawDiscScaler() = default;

    virtual void SetScale(const glm::vec3& scale, float animationDuration) = 0;
    virtual void ResetScale(float animationDuration) = 0;
    virtual void ResetScale(const glm::vec3& scale, float animationDuration) = 0;
};

}  // namespace game
