#include "world/grass/GrassMaskTexture.h"

#include <algorithm>

namespace game {

GrassMaskTexture::GrassMaskTexture(int width, int height, std::uint8_t fill)
    : _width(std::max(0, width)),
      _height(std::max(0, height)),
      _bytes(static_cast<size_t>(_width) * static_cast<size_t>(_height), fill) {}

}  // namespace game
