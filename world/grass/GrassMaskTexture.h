#pragma once
// The island's cut mask: one byte per texel (255 standing, 0 cut), row-major with row 0 at the
// ground area's minimum z. The CPU bytes are the truth; Apply bumps the version and the grass
// renderer uploads the bytes at most once per frame when the version moved.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace game {

class GrassMaskTexture {
public:
    GrassMaskTexture() = default;
    GrassMaskTexture(int width, int height, std::uint8_t fill = 0);

    int Width() const { return _width; }
    int Height() const { return _height; }

    // Raw bytes, written in place by the erase passes.
    std::uint8_t* Data() { return _bytes.data(); }
    const std::uint8_t* Data() const { return _bytes.data(); }
    std::uint8_t Get(int x, int y) const { return _bytes[static_cast<std::size_t>(y) * _width + x]; }
    void Set(int x, int y, std::uint8_t value) { _bytes[static_cast<std::size_t>(y) * _width + x] = value; }

    // Marks the bytes changed (the texture's "upload").
    void Apply() { ++_version; }
    std::uint64_t Version() const { return _version; }

private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _bytes;
    std::uint64_t _version = 1;
};

}  // namespace game
