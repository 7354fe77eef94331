#include "engine/ui/UiTextureCache.h"

#include "engine/render/Texture2D.h"

#include <SDL_video.h>
#include <epoxy/gl.h>

#include <cstdint>

namespace engine::ui {

UiTextureCache::~UiTextureCache() {
    for (auto& [key, entry] : _entries) Release(entry);
}

void* UiTextureCache::TextureId(const std::shared_ptr<Texture2D>& texture) {
    if (!_enabled || !texture) return nullptr;
    Entry& entry = _entries[texture.get()];
    // Same address but another texture (the old one died): start afresh.
    if (entry.texture.lock() != texture) {
        Release(entry);
        entry.texture = texture;
    }
    if (!entry.id) glGenTextures(1, &entry.id);
    if (entry.version != texture->Version()) {
        glBindTexture(GL_TEXTURE_2D, entry.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture->Pixels().data());
        const GLint filter = texture->Filter() == EFilterMode::Point ? GL_NEAREST : GL_LINEAR;
        const GLint wrap = texture->Wrap() == EWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        entry.version = texture->Version();
    }
    return reinterpret_cast<void*>(static_cast<intptr_t>(entry.id));
}

void UiTextureCache::Prune() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.texture.expired()) {
            Release(it->second);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

void UiTextureCache::Release(Entry& entry) {
    // Without a current context the GL objects went with it.
    if (entry.id && SDL_GL_GetCurrentContext()) glDeleteTextures(1, &entry.id);
    entry.id = 0;
    entry.version = 0;
}

}  // namespace engine::ui
