#pragma once
// A local frame over an integer rectangle that can be turned by quarter turns or mirrored:
// lets the generator and the map tools walk a rectangle starting from any of its sides. Pure
// integer arithmetic; the world rectangle never changes, only the origin and the axes move.

#include "world/grid/EnumeratorRange.h"
#include "world/grid/RectInt.h"
#include "world/grid/RectIterator.h"

#include <glm/vec2.hpp>

namespace game {

class LocalMap {
public:
    // Unturned frames: origin on the world min corner, AxisX right, AxisY up.
    LocalMap(glm::ivec2 worldMin, glm::ivec2 size);
    explicit LocalMap(const RectInt& rect) : LocalMap(rect.min, rect.size) {}
    explicit LocalMap(glm::ivec2 size) : LocalMap(glm::ivec2(0, 0), size) {}
    // A frame over the world rectangle of `localRect` in `other`, with other's axes and its
    // origin on the new local min.
    LocalMap(const LocalMap& other, const RectInt& localRect);
    LocalMap(const LocalMap&) = default;
    LocalMap& operator=(const LocalMap&) = default;

    // Local <-> world.
    glm::ivec2 GetWorld(int localX, int localY) const {
        return _world_Zero + localX * _world_AxisX + localY * _world_AxisY;
    }
    glm::ivec2 GetWorld(glm::ivec2 local) const { return GetWorld(local.x, local.y); }
    RectInt GetWorld(const RectInt& localRect) const;
    glm::ivec2 GetLocal(glm::ivec2 world) const;

    // Turning and mirroring.
    void Rotate_CCW90(int times);
    void MirrorX_local();
    void MirrorY_local();
    void MirrorX_global();
    void MirrorY_global();
    void SetZero(glm::ivec2 world);
    void SetZeroToLocalMin();
    void SetAxisX(glm::ivec2 axis);
    void SetAxisY(glm::ivec2 axis);

    // The frame.
    glm::ivec2 Local_Size() const { return _local_Size; }
    glm::ivec2 Local_MinIN() const { return _local_MinIN; }
    glm::ivec2 Local_MaxIN() const { return _local_MaxIN; }
    glm::ivec2 AxisX() const { return _world_AxisX; }
    glm::ivec2 AxisY() const { return _world_AxisY; }
    glm::ivec2 World_Zero() const { return _world_Zero; }
    RectInt LocalRect() const { return {_local_MinIN, _local_Size}; }

    // The local positions of LocalRect in row order.
    using Range = EnumeratorRange<RectIterator>;
    Range Positions() const { return Range(RectIterator(LocalRect())); }
    auto begin() const { return Positions().begin(); }
    auto end() const { return Positions().end(); }

private:
    void _Recalc_localSize();
    void _Recalc_localMinMax();

    glm::ivec2 _world_Size;
    glm::ivec2 _world_MinIN;
    glm::ivec2 _world_MaxIN;
    glm::ivec2 _local_Size;
    glm::ivec2 _local_MinIN;
    glm::ivec2 _local_MaxIN;
    glm::ivec2 _world_Zero;
    glm::ivec2 _world_AxisX;
    glm::ivec2 _world_AxisY;
};

}  // namespace game
