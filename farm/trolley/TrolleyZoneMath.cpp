/*
 * Measures how far ground points lie from a box that may be rotated or scaled, and gives its
 * ground bounds. Points go into the box's local frame, where clamping finds the closest point, and
 * come back to world space for the distance. Both matrices are taken at construction, so a box
 * that moves later needs a new object.
 */
#include "farm/trolley/TrolleyZoneMath.h"

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <limits>

namespace game {

TrolleyZoneMath::TrolleyZoneMath(const engine::BoxCollider& box)
    : TrolleyZoneMath(box.GetTransform().LocalToWorldMatrix(), box.Center(), box.Size()) {}

// The matrix must be invertible; a zero scale on an axis has no inverse.
TrolleyZoneMath::TrolleyZoneMath(const glm::mat4& localToWorld, glm::vec3 center, glm::vec3 size)
    : _toWorld(localToWorld), _toLocal(glm::inverse(localToWorld)), _center(center), _half(size * 0.5f) {}

float TrolleyZoneMath::SquaredDistance(glm::vec2 groundPoint, float height) const {
    const glm::vec3 world(groundPoint.x, height, groundPoint.y);
    const glm::vec3 local = glm::vec3(_toLocal * glm::vec4(world, 1.0f));
    // With centre 0 and half size 1, local (4, 1, 0) clamps to (1, 1, 0); unscaled, the result is
    // 9.
    const glm::vec3 closestLocal = glm::clamp(local, _center - _half, _center + _half);
    // Inside the box: exactly 0, whatever the round trip through the matrices would leave.
    if (closestLocal == local) return 0.0f;
    const glm::vec3 closest = glm::vec3(_toWorld * glm::vec4(closestLocal, 1.0f));
    const glm::vec3 d = world - closest;
    return glm::dot(d, d);
}

glm::vec2 TrolleyZoneMath::GroundMin() const {
    glm::vec2 min(std::numeric_limits<float>::max());
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the signs, so 5 gives (+1, -1, +1). All eight corners are
        // needed because rotation can make any of them the outermost.
        const glm::vec3 corner = _center + _half * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        const glm::vec3 w = glm::vec3(_toWorld * glm::vec4(corner, 1.0f));
        min = glm::min(min, glm::vec2(w.x, w.z));
    }
    return min;
}

glm::vec2 TrolleyZoneMath::GroundMax() const {
    glm::vec2 max(std::numeric_limits<float>::lowest());
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner = _center + _half * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        const glm::vec3 w = glm::vec3(_toWorld * glm::vec4(corner, 1.0f));
        max = glm::max(max, glm::vec2(w.x, w.z));
    }
    return max;
}

float TrolleyZoneMath::Height() const {
    return glm::vec3(_toWorld * glm::vec4(_center, 1.0f)).y;
}

}  // namespace game
