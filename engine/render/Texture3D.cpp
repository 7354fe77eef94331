/*
 * Keeps voxels in one flat array and raises the version on each write that lands, so a refused
 * write causes no new upload.
 */
#include "engine/render/Texture3D.h"

#include <algorithm>

namespace engine {

// The sizes are declared before _pixels, so they are already raised to at least 1 when the array
// is sized.
Texture3D::Texture3D(int width, int height, int depth, Rgb8 fill)
    : _width(std::max(1, width)),
      _height(std::max(1, height)),
      _depth(std::max(1, depth)),
      _pixels(static_cast<size_t>(_width) * _height * _depth, fill) {}

Rgb8 Texture3D::GetPixel(int x, int y, int z) const {
    return Contains(x, y, z) ? _pixels[IndexOf(x, y, z)] : Rgb8{};
}

bool Texture3D::SetPixel(int x, int y, int z, Rgb8 colour) {
    if (!Contains(x, y, z)) return false;
    _pixels[IndexOf(x, y, z)] = colour;
    ++_version;
    return true;
}

void Texture3D::Fill(Rgb8 colour) {
    std::fill(_pixels.begin(), _pixels.end(), colour);
    ++_version;
}

}  // namespace engine
