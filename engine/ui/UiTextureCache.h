#pragma once
// Dear ImGui's texture ids for the textures UI images draw with. Dear ImGui's GL backend takes
// the GL texture name as the id, so the render device of the Application's Renderer hands it
// out: the device uploads on first use and again when the pixels changed, and the GPU copy goes
// with the texture. Windowed runs only: headless it hands out nothing.

#include <memory>

namespace engine {
class Application;
class Texture2D;
}  // namespace engine

namespace engine::ui {

class UiTextureCache {
public:
    UiTextureCache(const Application& app, bool enabled) : _app(app), _enabled(enabled) {}

    // The ImGui texture id, or null when nothing can be drawn.
    void* TextureId(const std::shared_ptr<Texture2D>& texture);

private:
    const Application& _app;
    bool _enabled;
};

}  // namespace engine::ui
