/*
 * Derives the view's width and height from a half-height and the renderer's current frame, read
 * afresh on each call, so results follow a resized frame.
 */
#include "ui/widgets/camera_size.h"

#include "engine/core/Application.h"
#include "engine/render/Renderer.h"

namespace game {

namespace {
float MainCameraAspect() {
    glm::ivec2 frame = engine::Renderer::kFallbackSize;
    if (const engine::Application* app = engine::Application::Current())
        if (const engine::Renderer* renderer = engine::Renderer::Of(*app)) frame = renderer->FrameSize();
    // A frame without height counts as square, which avoids dividing by zero.
    return frame.y > 0 ? static_cast<float>(frame.x) / static_cast<float>(frame.y) : 1.0f;
}
}  // namespace

glm::vec2 CamSize(float orthographicHalfHeight) {
    return {2.0f * orthographicHalfHeight * MainCameraAspect(), 2.0f * orthographicHalfHeight};
}

glm::vec2 CamHalfSize(float orthographicHalfHeight) {
    return CamSize(orthographicHalfHeight) * 0.5f;
}

}  // namespace game
