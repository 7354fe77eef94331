#pragma once
// Where the island's cut mask starts from. The grass map hands its freshly made bytes over once,
// while it builds the mask, and gets them back holding the saved state; the source keeps no copy.

#include <glm/vec2.hpp>

#include <cstdint>
#include <span>

namespace game {

class IGrassMaskSource {
public:
    virtual ~IGrassMaskSource() = default;

    // Writes every texel of `mask` (size.x * size.y bytes, row-major, row 0 at the grass area's
    // minimum z): 255 where the grass stands, 0 where it is cut or there is none.
    virtual void LoadMask(std::span<std::uint8_t> mask, glm::ivec2 size) = 0;
};

}  // namespace game
