#include "engine/render/Texture2D.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

Texture2D::Texture2D(int width, int height, Color32 fill)
    : _width(std::max(1, width)),
      _height(std::max(1, height)),
      _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height), fill) {}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {0, 0, 0, 0};
    return _pixels[static_cast<size_t>(y) * _width + x];
}

void Texture2D::SetPixel(int x, int y, Color32 colour) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    _pixels[static_cast<size_t>(y) * _width + x] = colour;
    ++_version;
}

void Texture2D::SetPixels(const std::vector<Color32>& pixels) {
    if (pixels.size() != _pixels.size()) throw std::invalid_argument("Texture2D::SetPixels: wrong pixel count");
    _pixels = pixels;
    ++_version;
}

void Texture2D::SetFilter(EFilterMode mode) {
    _filter = mode;
    ++_version;
}

void Texture2D::SetWrap(EWrapMode mode) {
    _wrap = mode;
    ++_version;
}

}  // namespace engine
