#pragma once
// The island's cut mask: one byte per texel (255 standing, 0 cut), row-major with row 0 at the
// ground area's minimum z. The bytes live in a single-channel engine texture that the grass
// shader samples as "_GrassMap": the erase passes write them in place, Apply bumps the version,
// and the render device uploads them at most once per frame, when the version moved.

#include "engine/render/Texture2D.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace game {

class GrassMaskTexture {
public:
    GrassMaskTexture() : GrassMaskTexture(0, 0) {}
    GrassMaskTexture(int width, int height, std::uint8_t fill = 0);
    // A copy has its own bytes.
    GrassMaskTexture(const GrassMaskTexture& other);
    GrassMaskTexture& operator=(const GrassMaskTexture& other);
    GrassMaskTexture(GrassMaskTexture&&) noexcept = default;
    GrassMaskTexture& operator=(GrassMaskTexture&&) noexcept = default;

    int Width() const { return _width; }
    int Height() const { return _height; }

    // Raw bytes, written in place by the erase passes.
    std::uint8_t* Data() { return _texture->EditBytes(); }
    const std::uint8_t* Data() const { return _texture->Bytes().data(); }
    std::uint8_t Get(int x, int y) const { return Data()[static_cast<std::size_t>(y) * _width + x]; }
    void Set(int x, int y, std::uint8_t value) { Data()[static_cast<std::size_t>(y) * _width + x] = value; }

    // Marks the bytes changed (the texture's "upload").
    void Apply() { _texture->Apply(); }
    std::uint64_t Version() const { return _texture->Version(); }

    // The R8 texture holding the bytes, point-sampled and clamped. An empty mask (no grass) is a
    // single cut texel.
    const std::shared_ptr<engine::Texture2D>& AsTexture() const { return _texture; }

private:
    int _width = 0;
    int _height = 0;
    std::shared_ptr<engine::Texture2D> _texture;
};

}  // namespace game
