#include "engine/render/Camera.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

void Camera::LookAt(const glm::vec3& target) {
    const glm::vec3 d = target - _position;
    const float len = glm::length(d);
    if (len < 1e-6f) return;
    _forward = d / len;
    const glm::vec3 worldUp(0.0f, 1.0f, 0.0f);
    const glm::vec3 right = glm::cross(_forward, worldUp);
    if (glm::length(right) > 1e-4f) {
        _up = glm::normalize(glm::cross(glm::normalize(right), _forward));
    } else if (glm::length(glm::cross(_forward, _up)) < 1e-4f) {
        // Straight down (or up) with no earlier up to keep: world -Z is the top of the screen.
        _up = glm::vec3(0.0f, 0.0f, -1.0f);
    }
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    _near = std::max(nearPlane, 1e-4f);
    _far = std::max(farPlane, _near * 2.0f);
}

glm::mat4 Camera::View() const {
    return glm::lookAt(_position, _position + _forward, _up);
}

glm::mat4 Camera::Projection(float aspect) const {
    if (!(aspect > 0.0f) || !std::isfinite(aspect)) aspect = 1.0f;
    // The world is left-handed (+X is to the right looking along +Z with +Y up); glm's
    // right-handed lens would show it mirrored, so the lens flips X. Every user of the camera's
    // matrices (culling, shadow fit, world-to-screen) sees the same flip.
    const glm::mat4 mirrorX = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
    return mirrorX * glm::perspective(glm::radians(_fovDegrees), aspect, _near, _far);
}

void Camera::SetCullingMatrix(const glm::mat4& matrix) {
    _cullingMatrix = matrix;
    _cullingOverride = true;
}

glm::mat4 Camera::CullingMatrix(float aspect) const {
    return _cullingOverride ? _cullingMatrix : Projection(aspect) * View();
}

}  // namespace engine
