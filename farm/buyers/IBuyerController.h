#pragma once
// A buyer's own steering: towards one target point, or along a path of points one after another.

#include "engine/core/Ref.h"
#include "hero/walkers/IActorController.h"

#include <vector>

namespace engine {
class Transform;
}

namespace game {

using BuyerPath = std::vector<engine::Ref<engine::Transform>>;

class IBuyerController : public IActorController {
public:
    // The target only; the path and its index stay.
    virtual void MoveTo(glm::vec3 target) = 0;
    // Walks to the first point, then on to each next one.
    virtual void MoveByPath(const BuyerPath& path) = 0;
    // No target, no path: a buyer fresh from the pool.
    virtual void ResetPath() = 0;
};

}  // namespace game
