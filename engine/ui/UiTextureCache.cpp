/*
 * Fetches a texture's ImGui id from the Application's renderer on each call and stores nothing;
 * when disabled, or without a texture or renderer, the answer is null.
 */
#include "engine/ui/UiTextureCache.h"

#include "engine/render/IGraphicsDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine::ui {

void* UiTextureCache::TextureId(const std::shared_ptr<Texture2D>& texture) {
    if (!_enabled || !texture) return nullptr;
    Renderer* renderer = Renderer::Of(_app);
    return renderer ? renderer->Device().TextureHandle(*texture) : nullptr;
}

}  // namespace engine::ui
