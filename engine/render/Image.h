#pragma once
// An RGBA8 picture in memory, top row first, as image files store it. Screenshots are read
// back into one and written as PNG.

#include "engine/render/Color32.h"

#include <string>
#include <vector>

namespace engine {

class Image {
public:
    Image() = default;
    Image(int width, int height, Color32 fill = {});

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Empty() const { return _pixels.empty(); }

    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 colour);
    std::vector<Color32>& Pixels() { return _pixels; }
    const std::vector<Color32>& Pixels() const { return _pixels; }
    // Resizes without keeping the contents; reuses the storage when it is large enough.
    void Resize(int width, int height);

    // Swaps the rows top to bottom (GL reads bottom row first).
    void FlipVertically();

    // False and a reason in error when the file cannot be written.
    bool SavePng(const std::string& path, std::string& error) const;
    // Empty image and a reason in error when the file cannot be read.
    static Image LoadPng(const std::string& path, std::string& error);

private:
    int _width = 0;
    int _height = 0;
    std::vector<Color32> _pixels;
};

}  // namespace engine
