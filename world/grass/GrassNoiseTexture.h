#pragma once
// A square RGBA8 texture of random values for the grass shader's sway ("_Noise"): red and green
// from a random angle, blue and alpha plain random values.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace game {

class GrassNoiseTexture {
public:
    GrassNoiseTexture() = default;
    explicit GrassNoiseTexture(int size)
        : _size(size < 0 ? 0 : size), _rgba(static_cast<std::size_t>(_size) * _size * 4) {}

    int Size() const { return _size; }
    const std::uint8_t* Data() const { return _rgba.data(); }
    std::uint8_t* Data() { return _rgba.data(); }
    // Channel c (0 red .. 3 alpha) of texel (x, y).
    std::uint8_t At(int x, int y, int c) const { return _rgba[(static_cast<std::size_t>(y) * _size + x) * 4 + c]; }

private:
    int _size = 0;
    std::vector<std::uint8_t> _rgba;
};

}  // namespace game
