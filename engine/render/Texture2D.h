#pragma once
// A 2D RGBA8 texture with a CPU copy that game code reads and writes (the grass cut mask paints
// into one every frame). Writes mark it dirty by bumping the version; the device uploads the
// copy the next time the texture is drawn with.

#include "engine/render/Color32.h"
#include "engine/render/GpuResource.h"

#include <cstdint>
#include <vector>

namespace engine {

enum class EFilterMode { Point = 0, Bilinear = 1 };
enum class EWrapMode { Repeat = 0, Clamp = 1 };

class Texture2D {
public:
    // A width x height texture filled with the colour; sizes below 1 are raised to 1.
    Texture2D(int width, int height, Color32 fill = {255, 255, 255, 255});

    int Width() const { return _width; }
    int Height() const { return _height; }

    // Row 0 is the bottom row, as texture coordinates run. Out-of-range reads answer transparent
    // black and out-of-range writes are ignored.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 colour);
    // Replaces every pixel; the vector must hold Width() * Height() pixels.
    void SetPixels(const std::vector<Color32>& pixels);
    const std::vector<Color32>& Pixels() const { return _pixels; }

    EFilterMode Filter() const { return _filter; }
    void SetFilter(EFilterMode mode);
    EWrapMode Wrap() const { return _wrap; }
    void SetWrap(EWrapMode mode);

    uint64_t Version() const { return _version; }
    GpuSlot& Gpu() const { return _gpu; }

private:
    int _width;
    int _height;
    std::vector<Color32> _pixels;
    EFilterMode _filter = EFilterMode::Bilinear;
    EWrapMode _wrap = EWrapMode::Repeat;
    uint64_t _version = 1;
    mutable GpuSlot _gpu;
};

}  // namespace engine
