/*
 * Turns viewport, screen and world points into canvas positions by passing them all through
 * viewport fractions. Screen points are divided by the screen size, world points are projected by
 * a camera, and both finish in ViewportToCanvasPosition. That last step sets z to 0, so a caller
 * who needs to know whether a point lies behind the camera has to read the depth from
 * WorldToViewportPoint.
 */
#include "ui/widgets/CanvasPositioningExtensions.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

namespace game {

glm::vec3 CanvasPositioningExtensions::ViewportToCanvasPosition(const engine::ui::Canvas& canvas,
                                                                const glm::vec3& viewportPosition) {
    const glm::vec2 size = canvas.Rect().Size();
    // On a 1920 by 1080 canvas, viewport (0.75, 0.5) becomes (480, 0).
    return {(viewportPosition.x - 0.5f) * size.x, (viewportPosition.y - 0.5f) * size.y, 0.0f};
}

glm::vec3 CanvasPositioningExtensions::ScreenToCanvasPosition(const engine::ui::Canvas& canvas,
                                                              const glm::vec3& screenPosition) {
    const engine::ui::UiSystem* ui = canvas.System();
    // Without a UI system the pixel size is recovered from the canvas: its units times the scale
    // factor.
    const glm::vec2 screen = ui ? ui->ScreenSize() : glm::vec2(canvas.Rect().Size() * canvas.ScaleFactor());
    // An empty screen would divide by zero below, so the centre is returned.
    if (screen.x <= 0.0f || screen.y <= 0.0f) return glm::vec3(0.0f);
    return ViewportToCanvasPosition(canvas, glm::vec3(screenPosition.x / screen.x, screenPosition.y / screen.y, 0.0f));
}

glm::vec3 CanvasPositioningExtensions::WorldToCanvasPosition(const engine::ui::Canvas& canvas,
                                                             const glm::vec3& worldPosition,
                                                             const engine::Camera* camera) {
    engine::Renderer* renderer = engine::Renderer::Of(canvas.GetApplication());
    if (!camera && renderer) camera = &renderer->MainCamera();
    if (!camera) {
        engine::Log::Error("WorldToCanvasPosition: no camera given and no main camera");
        return glm::vec3(0.0f);
    }
    // The aspect follows the rendered frame, so 1280 by 720 gives about 1.78; a zero height falls
    // back to 1.
    const glm::ivec2 frame = renderer ? renderer->FrameSize() : engine::Renderer::kFallbackSize;
    const float aspect = frame.y > 0 ? static_cast<float>(frame.x) / static_cast<float>(frame.y) : 1.0f;
    return ViewportToCanvasPosition(canvas, WorldToViewportPoint(*camera, aspect, worldPosition));
}

glm::vec3 CanvasPositioningExtensions::WorldToViewportPoint(const engine::Camera& camera, float aspect,
                                                            const glm::vec3& worldPosition) {
    const glm::vec4 clip = camera.Projection(aspect) * camera.View() * glm::vec4(worldPosition, 1.0f);
    // A w of 0 has no projection; the tiny divisor keeps the result finite, though very far off
    // the canvas.
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    const glm::vec2 ndc(clip.x / w, clip.y / w);
    // Signed distance along the view direction: negative for a point behind the camera.
    const float depth = glm::dot(worldPosition - camera.Position(), camera.Forward());
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, depth};
}

}  // namespace game
