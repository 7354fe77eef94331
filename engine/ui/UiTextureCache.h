#pragma once
// The GL copies of the textures UI images draw with, for Dear ImGui's draw lists (whose texture
// id is the GL name). Uploads on first use and again when a texture's pixels changed; drops the
// copies of textures nobody holds any more. Windowed runs only: headless it hands out nothing.

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {
class Texture2D;
}

namespace engine::ui {

class UiTextureCache {
public:
    explicit UiTextureCache(bool enabled) : _enabled(enabled) {}
    ~UiTextureCache();
    UiTextureCache(const UiTextureCache&) = delete;
    UiTextureCache& operator=(const UiTextureCache&) = delete;

    // The ImGui texture id, or null when nothing can be drawn.
    void* TextureId(const std::shared_ptr<Texture2D>& texture);
    // Deletes the copies of textures that are gone (once a frame).
    void Prune();
    size_t Count() const { return _entries.size(); }

private:
    struct Entry {
        std::weak_ptr<Texture2D> texture;
        unsigned id = 0;
        uint64_t version = 0;
    };
    void Release(Entry& entry);

    bool _enabled;
    std::unordered_map<const Texture2D*, Entry> _entries;
};

}  // namespace engine::ui
