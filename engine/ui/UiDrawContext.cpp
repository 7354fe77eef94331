/*
 * Conversions that graphics draw through: colours to ImGui's packed 32-bit form, textures to ids
 * from the texture cache.
 */
#include "engine/ui/UiDrawContext.h"

#include "engine/ui/UiTextureCache.h"

#include <imgui.h>

#include <algorithm>

namespace engine::ui {

uint32_t UiDrawContext::Pack(const glm::vec4& c) const {
    // Clamped channels: 1.3 packs as 255, -0.1 as 0.
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                                 std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
}

void* UiDrawContext::TextureId(const std::shared_ptr<Texture2D>& texture) const {
    return textures ? textures->TextureId(texture) : nullptr;
}

}  // namespace engine::ui
