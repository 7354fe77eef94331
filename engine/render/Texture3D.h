#pragma once
// A small 3D RGB8 texture with a CPU copy (no mipmaps), e.g. one voxel per hay of a carried
// stack. Writes bump the version; the device uploads the whole copy the next time the texture
// is drawn with. Shaders read it with texelFetch, so it is sampled point-exact and clamped.

#include "engine/render/GpuResource.h"

#include <cstdint>
#include <vector>

namespace engine {

struct Rgb8 {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb8&) const = default;
};

class Texture3D {
public:
    // Sizes below 1 are raised to 1.
    Texture3D(int width, int height, int depth, Rgb8 fill = {255, 255, 255});

    int Width() const { return _width; }
    int Height() const { return _height; }
    int Depth() const { return _depth; }
    bool Contains(int x, int y, int z) const {
        return x >= 0 && y >= 0 && z >= 0 && x < _width && y < _height && z < _depth;
    }

    // Out-of-range reads answer black and out-of-range writes are ignored (false).
    Rgb8 GetPixel(int x, int y, int z) const;
    bool SetPixel(int x, int y, int z, Rgb8 colour);
    void Fill(Rgb8 colour);
    // Voxels x fastest, then y, then z, as GL reads them.
    const std::vector<Rgb8>& Pixels() const { return _pixels; }

    uint64_t Version() const { return _version; }
    GpuSlot& Gpu() const { return _gpu; }

private:
    size_t IndexOf(int x, int y, int z) const {
        return (static_cast<size_t>(z) * _height + static_cast<size_t>(y)) * _width + static_cast<size_t>(x);
    }

    int _width;
    int _height;
    int _depth;
    std::vector<Rgb8> _pixels;
    uint64_t _version = 1;
    mutable GpuSlot _gpu;
};

}  // namespace engine
