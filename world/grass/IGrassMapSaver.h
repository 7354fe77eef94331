#pragma once
// The saved standing/cut state of the current island's grass, one bit per texel, read by the
// grass map while it builds the mask.

#include <glm/vec2.hpp>

namespace game {

class IGrassMapSaver {
public:
    virtual ~IGrassMapSaver() = default;

    // Texels standing when the island was loaded.
    virtual int InitGrassCount() const = 0;
    // Texels that carry grass: d^2 per grass cell.
    virtual int TotalGrassCount() const = 0;
    // Whether the texel is standing (false outside the mask).
    virtual bool Get(glm::ivec2 position) const = 0;
};

}  // namespace game
