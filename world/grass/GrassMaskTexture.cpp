/*
 * Builds the single-channel texture behind the mask and gives the mask value semantics. Sizes are
 * clamped before the texture is made, and copies duplicate the whole texture, so writes to one
 * mask never reach another.
 */
#include "world/grass/GrassMaskTexture.h"

#include <algorithm>

namespace game {

namespace {

std::shared_ptr<engine::Texture2D> MakeTexture(int width, int height, std::uint8_t fill) {
    auto texture = std::make_shared<engine::Texture2D>(width, height, engine::ETextureFormat::R8,
                                                       engine::Color32{fill, 0, 0, 255});
    texture->SetFilter(engine::EFilterMode::Point);
    texture->SetWrap(engine::EWrapMode::Clamp);
    return texture;
}

}  // namespace

// A negative size becomes 0, and an empty mask gets fill 0 whatever the caller passed.
GrassMaskTexture::GrassMaskTexture(int width, int height, std::uint8_t fill)
    : _width(std::max(0, width)),
      _height(std::max(0, height)),
      _texture(MakeTexture(_width, _height, _width > 0 && _height > 0 ? fill : 0)) {}

GrassMaskTexture::GrassMaskTexture(const GrassMaskTexture& other)
    : _width(other._width), _height(other._height), _texture(std::make_shared<engine::Texture2D>(*other._texture)) {}

GrassMaskTexture& GrassMaskTexture::operator=(const GrassMaskTexture& other) {
    // The copy is finished before it is moved in, so a failed allocation leaves this mask
    // unchanged.
    if (this != &other) *this = GrassMaskTexture(other);
    return *this;
}

}  // namespace game
