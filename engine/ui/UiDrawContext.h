#pragma once
// What graphics draw with: the Dear ImGui draw list of this frame, the screen height (canvas
// space is y up, ImGui's y down), the alpha of the canvas groups above the graphic, the fonts and
// the texture uploads. Only the UiSystem makes one.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>

struct ImDrawList;
struct ImFont;

namespace engine {
class Texture2D;
}

namespace engine::ui {

class UiTextureCache;

struct UiDrawContext {
    ImDrawList* list = nullptr;
    float screenHeight = 0.0f;
    float alpha = 1.0f;
    ImFont* bodyFont = nullptr;
    ImFont* titleFont = nullptr;
    ImFont* boldFont = nullptr;
    UiTextureCache* textures = nullptr;

    // Screen space (y up) to ImGui's window coordinates (y down).
    glm::vec2 ToImGui(const glm::vec3& screenPoint) const { return {screenPoint.x, screenHeight - screenPoint.y}; }
    // A packed ImGui colour of the graphic's colour with the group alpha applied.
    uint32_t Pack(const glm::vec4& colour) const;
    // The ImGui texture id of a texture (uploaded when it changed), 0 when it cannot be drawn.
    void* TextureId(const std::shared_ptr<Texture2D>& texture) const;
};

}  // namespace engine::ui
