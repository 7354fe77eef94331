#pragma once
// A picture for UI images: a texture and the part of it to show, in texture coordinates
// (u0, v0) lower-left to (u1, v1) upper-right. An atlas hands out several over one texture.

#include "engine/render/Texture2D.h"

#include <glm/vec4.hpp>

#include <memory>

namespace engine::ui {

struct Sprite {
    std::shared_ptr<Texture2D> texture;
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine::ui
