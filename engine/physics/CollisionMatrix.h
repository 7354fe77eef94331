#pragma once
// Which of the 32 physics layers touch which: symmetric, every pair on by default. The physics
// world reads it whenever it (re)files an object, so edits apply from the next fixed step.

#include <array>
#include <cstdint>

namespace engine {

class CollisionMatrix {
public:
    static constexpr int LayerCount = 32;

    CollisionMatrix();

    // Layers outside 0..31 are ignored (logged).
    void SetCollision(int layerA, int layerB, bool collide);
    bool Collides(int layerA, int layerB) const;
    // Bit b set when `layer` touches layer b.
    uint32_t MaskOf(int layer) const;
    void Reset();
    bool operator==(const CollisionMatrix&) const = default;

private:
    std::array<uint32_t, LayerCount> _rows;
};

}  // namespace engine
