#pragma once
// Places UI objects over points of the viewport, the screen or the 3D world: the answer is a
// position on the canvas relative to its centre, in canvas units.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Camera;
}
namespace engine::ui {
class Canvas;
}

namespace game {

class CanvasPositioningExtensions {
public:
    // ((vx - 0.5) * canvas width, (vy - 0.5) * canvas height, 0).
    static glm::vec3 ViewportToCanvasPosition(const engine::ui::Canvas& canvas, const glm::vec3& viewportPosition);
    // The screen point (pixels, origin bottom-left) over the screen size, then as above.
    static glm::vec3 ScreenToCanvasPosition(const engine::ui::Canvas& canvas, const glm::vec3& screenPosition);
    // The camera's viewport point of the world position (the main camera when none is given).
    static glm::vec3 WorldToCanvasPosition(const engine::ui::Canvas& canvas, const glm::vec3& worldPosition,
                                           const engine::Camera* camera = nullptr);
    // The viewport point (0..1 across the frame, z the distance in front) of a world position.
    static glm::vec3 WorldToViewportPoint(const engine::Camera& camera, float aspect, const glm::vec3& worldPosition);
};

}  // namespace game
