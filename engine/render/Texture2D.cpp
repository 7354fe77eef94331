/*
 * Keeps a texture's texels as one packed byte array in which the format decides the step from
 * texel to texel. Pixel writes go through Store, which knows both formats, and then raise the
 * version, the sign that an uploaded copy is out of date. Filter and wrap changes raise it too.
 * Loading a PNG goes through the same public setters.
 */
#include "engine/render/Texture2D.h"

#include "engine/render/Image.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

Texture2D::Texture2D(int width, int height, Color32 fill) : Texture2D(width, height, ETextureFormat::Rgba8, fill) {}

Texture2D::Texture2D(int width, int height, ETextureFormat format, Color32 fill)
    : _width(std::max(1, width)), _height(std::max(1, height)), _format(format) {
    _bytes.resize(static_cast<size_t>(_width) * static_cast<size_t>(_height) * BytesPerTexel());
    // Filling leaves the version at its initial 1.
    for (size_t offset = 0; offset < _bytes.size(); offset += BytesPerTexel()) Store(offset, fill);
}

std::shared_ptr<Texture2D> Texture2D::LoadPng(const std::string& path, std::string& error) {
    Image image = Image::LoadPng(path, error);
    if (image.Empty()) return nullptr;
    // Image rows run top down, so they are turned before the copy to put the bottom row at row 0.
    image.FlipVertically();
    auto texture = std::make_shared<Texture2D>(image.Width(), image.Height());
    texture->SetPixels(image.Pixels());
    texture->SetFilter(EFilterMode::Bilinear);
    texture->SetWrap(EWrapMode::Clamp);
    return texture;
}

void Texture2D::Store(size_t offset, Color32 colour) {
    _bytes[offset] = colour.r;
    // An R8 texel is one byte; writing on would overwrite its neighbours, or run past the end at
    // the last texel.
    if (_format == ETextureFormat::R8) return;
    _bytes[offset + 1] = colour.g;
    _bytes[offset + 2] = colour.b;
    _bytes[offset + 3] = colour.a;
}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (!Contains(x, y)) return {0, 0, 0, 0};
    // In a 4 wide RGBA8 texture, texel (1, 2) starts at (2 * 4 + 1) * 4 = 36.
    const size_t o = OffsetOf(x, y);
    if (_format == ETextureFormat::R8) return {_bytes[o], 0, 0, 255};
    return {_bytes[o], _bytes[o + 1], _bytes[o + 2], _bytes[o + 3]};
}

void Texture2D::SetPixel(int x, int y, Color32 colour) {
    if (!Contains(x, y)) return;
    Store(OffsetOf(x, y), colour);
    ++_version;
}

void Texture2D::SetPixels(const std::vector<Color32>& pixels) {
    // Checked before the first write, so a wrong count throws with texels and version unchanged.
    if (pixels.size() != static_cast<size_t>(_width) * static_cast<size_t>(_height))
        throw std::invalid_argument("Texture2D::SetPixels: wrong pixel count");
    for (size_t i = 0; i < pixels.size(); ++i) Store(i * BytesPerTexel(), pixels[i]);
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
