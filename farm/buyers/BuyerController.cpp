/*
 * Turns a target or a path of transforms into a direction refreshed by Tick. MoveByPath aims at
 * the first point, Tick moves on to the next one on arrival, and ResetPath forgets it all. A
 * point's position is copied when it becomes the target, so its later movement is not followed.
 */
#include "farm/buyers/BuyerController.h"

#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"

#include <glm/geometric.hpp>

namespace game {

BuyerController::BuyerController(engine::di::Resolver& r) : BuyerController(*r.Resolve<engine::Transform>()) {}

void BuyerController::MoveByPath(const BuyerPath& path) {
    _path = path;
    _pathIndex = 0;
    engine::Transform* first = _path.empty() ? nullptr : _path.front().Get();
    if (first) _target = first->Position();
}

void BuyerController::ResetPath() {
    _path.clear();
    _pathIndex = 0;
    _target.reset();
    _steer = glm::vec3(0.0f);
}

void BuyerController::Tick() {
    engine::Transform* self = _transform.Get();
    if (!_target || !self) return;
    const glm::vec3 position = self->Position();
    const glm::vec3 to = *_target - position;
    if (glm::dot(to, to) < StopSqrDistance) {
        _target.reset();
        const int last = static_cast<int>(_path.size()) - 1;
        if (!_path.empty() && _pathIndex < last) {
            ++_pathIndex;
            if (engine::Transform* next = _path[_pathIndex].Get()) {
                _target = next->Position();
                // Leaves _steer as it was for this tick, so the buyer keeps going between points
                // instead of halting for a frame.
                return;
            }
        }
        _steer = glm::vec3(0.0f);
        return;
    }
    const float length = glm::length(to);
    _steer = length < 1e-5f ? glm::vec3(0.0f) : to / length;
}

}  // namespace game
