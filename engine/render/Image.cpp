/*
 * Keeps pixels in one row-major vector, with (x, y) at y * width + x, and moves them to and from
 * image files through stb. The constructor and Resize size the vector to width times height, which
 * the accessors, the flip and the file code rely on. File failures put a reason in the caller's
 * string.
 */
#include "engine/render/Image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstring>

namespace engine {

// Negative sizes become 0, so Image(-3, 5) has no pixels. The count reads the clamped members,
// which are declared before the vector and so set first.
Image::Image(int width, int height, Color32 fill)
    : _width(std::max(0, width)),
      _height(std::max(0, height)),
      _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height), fill) {}

Color32 Image::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {0, 0, 0, 0};
    return _pixels[static_cast<size_t>(y) * _width + x];
}

void Image::SetPixel(int x, int y, Color32 colour) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    _pixels[static_cast<size_t>(y) * _width + x] = colour;
}

void Image::Resize(int width, int height) {
    _width = std::max(0, width);
    _height = std::max(0, height);
    _pixels.resize(static_cast<size_t>(_width) * static_cast<size_t>(_height));
}

void Image::FlipVertically() {
    const size_t row = static_cast<size_t>(_width);
    // The middle row of an odd height stays put: with 5 rows, 0 swaps with 4 and 1 with 3.
    for (int top = 0, bottom = _height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(_pixels.begin() + top * row, _pixels.begin() + (top + 1) * row,
                         _pixels.begin() + bottom * row);
}

bool Image::SavePng(const std::string& path, std::string& error) const {
    if (Empty()) {
        error = "nothing to write: the image is empty";
        return false;
    }
    static_assert(sizeof(Color32) == 4);
    if (!stbi_write_png(path.c_str(), _width, _height, 4, _pixels.data(), _width * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

Image Image::LoadPng(const std::string& path, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels makes stb expand the file to RGBA, which the 4 bytes a pixel copied
    // below depend on.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        error = "cannot read " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown error");
        return {};
    }
    Image image(w, h);
    std::memcpy(image._pixels.data(), data, image._pixels.size() * 4);
    stbi_image_free(data);
    return image;
}

}  // namespace engine
