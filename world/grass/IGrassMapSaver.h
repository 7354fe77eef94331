#pragma once
// The saved standing/cut state of the current island's grass as counts: the texels that carry
// grass and those that stood when the island was loaded. The bits themselves live only in the
// grass map's mask.

namespace game {

class IGrassMapSaver {
public:
    virtual ~IGrassMapSaver() = default;

    // Texels standing when the island was loaded (0 until the mask was loaded).
    virtual int InitGrassCount() const = 0;
    // Texels that carry grass: d^2 per grass cell.
    virtual int TotalGrassCount() const = 0;
};

}  // namespace game
