#pragma once
// A moving circle that cuts (and may bend) grass: the hero's saw discs and the trolley. Erasers
// register through the island hub; the grass map groups them by their Parent transform.

#include "world/grass/EraseData.h"
#include "world/grass/GrassRect.h"

#include <glm/vec2.hpp>

namespace engine {
class Transform;
}

namespace game {

class IGrassCircleEraser {
public:
    virtual ~IGrassCircleEraser() = default;

    virtual glm::vec2 Center() const = 0;
    virtual float Radius() const = 0;
    virtual const game::EraseData& EraseData() const = 0;
    // Smallest world rectangle holding the swept circle's squares at both centres.
    virtual GrassRect Bounds() const = 0;
    // Key of the eraser's group: the erasers of one tool share a parent.
    virtual const engine::Transform* Parent() const = 0;
    // Registers (true) or unregisters (false) with the island hub.
    virtual void SetActive(bool active) = 0;
    // Both centres jump to the current position, so the next sweep starts here (island change,
    // teleport): no stripe is cut from wherever the eraser was before.
    virtual void ResetCenters() = 0;
};

}  // namespace game
