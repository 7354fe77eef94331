/*
 * Maps cells between the world and a turned or mirrored local frame, kept as a world origin and
 * two perpendicular unit axes. Local size and inclusive local range are derived from these and the
 * fixed world rectangle, so a change of origin or axis must recompute what depends on it.
 */
#include "world/grid/LocalMap.h"

#include <algorithm>
#include <cstdlib>

namespace game {
namespace {
int Dot(glm::ivec2 a, glm::ivec2 b) {
    return a.x * b.x + a.y * b.y;
}
glm::ivec2 Abs(glm::ivec2 v) {
    return {std::abs(v.x), std::abs(v.y)};
}
glm::ivec2 Ccw(glm::ivec2 v) {
    return {-v.y, v.x};
}
}  // namespace

LocalMap::LocalMap(glm::ivec2 worldMin, glm::ivec2 size)
    : _world_Size(size),
      _world_MinIN(worldMin),
      _world_MaxIN(worldMin + size - glm::ivec2(1, 1)),
      _local_Size(size),
      _local_MinIN(0, 0),
      _local_MaxIN(size - glm::ivec2(1, 1)),
      _world_Zero(worldMin),
      _world_AxisX(1, 0),
      _world_AxisY(0, 1) {}

// The origin moves last: the range it is taken from is right only once both axes are set, and the
// axis setters leave the origin alone.
LocalMap::LocalMap(const LocalMap& other, const RectInt& localRect) : LocalMap(other.GetWorld(localRect)) {
    SetAxisX(other._world_AxisX);
    SetAxisY(other._world_AxisY);
    SetZeroToLocalMin();
}

RectInt LocalMap::GetWorld(const RectInt& localRect) const {
    const glm::ivec2 a = GetWorld(localRect.min);
    // max() is exclusive, so the last cell is mapped; a negative axis can swap the corners, hence
    // the sorting below.
    const glm::ivec2 b = GetWorld(localRect.max() - glm::ivec2(1, 1));
    const glm::ivec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
    const glm::ivec2 hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    return {lo, hi - lo + glm::ivec2(1, 1)};
}

glm::ivec2 LocalMap::GetLocal(glm::ivec2 world) const {
    const glm::ivec2 d = world - _world_Zero;
    return {Dot(d, _world_AxisX), Dot(d, _world_AxisY)};
}

// One turn of a 4 x 3 frame at (0, 0) makes AxisX (0, 1), the size 3 x 4 and the range (0, -3) to
// (2, 0); the origin then moves to (3, 0), so the range starts at 0 again.
void LocalMap::Rotate_CCW90(int times) {
    for (int i = 0; i < times; ++i) {
        _world_AxisX = Ccw(_world_AxisX);
        _world_AxisY = Ccw(_world_AxisY);
    }
    _Recalc_localSize();
    _Recalc_localMinMax();
    SetZeroToLocalMin();
}

// The origin stays put, so a local x range of 0 to 3 becomes -3 to 0.
void LocalMap::MirrorX_local() {
    _world_AxisX = -_world_AxisX;
    _Recalc_localMinMax();
}

void LocalMap::MirrorY_local() {
    _world_AxisY = -_world_AxisY;
    _Recalc_localMinMax();
}

// Flips whichever local axis lies along world x; after an odd number of quarter turns that is
// AxisY.
void LocalMap::MirrorX_global() {
    if (_world_AxisX.x != 0)
        _world_AxisX = -_world_AxisX;
    else
        _world_AxisY = -_world_AxisY;
    _Recalc_localMinMax();
}

void LocalMap::MirrorY_global() {
    if (_world_AxisY.y != 0)
        _world_AxisY = -_world_AxisY;
    else
        _world_AxisX = -_world_AxisX;
    _Recalc_localMinMax();
}

void LocalMap::SetZero(glm::ivec2 world) {
    _world_Zero = world;
    _Recalc_localMinMax();
}

void LocalMap::SetZeroToLocalMin() {
    _world_Zero = _world_Zero + _local_MinIN.x * _world_AxisX + _local_MinIN.y * _world_AxisY;
    _Recalc_localMinMax();
}

void LocalMap::SetAxisX(glm::ivec2 axis) {
    _world_AxisX = axis;
    _Recalc_localSize();
    _Recalc_localMinMax();
}

void LocalMap::SetAxisY(glm::ivec2 axis) {
    _world_AxisY = axis;
    _Recalc_localSize();
    _Recalc_localMinMax();
}

void LocalMap::_Recalc_localSize() {
    _local_Size = {Dot(_world_Size, Abs(_world_AxisX)), Dot(_world_Size, Abs(_world_AxisY))};
}

// Relies on the axes being perpendicular unit vectors along the world axes.
void LocalMap::_Recalc_localMinMax() {
    glm::ivec2 dMin = _world_MinIN - _world_Zero;
    glm::ivec2 dMax = _world_MaxIN - _world_Zero;
    if (_world_AxisX.x == 0) {
        std::swap(dMin.x, dMin.y);
        std::swap(dMax.x, dMax.y);
    }
    // One component of a unit axis is 0, so the sum is its sign, 1 or -1.
    const int sX = _world_AxisX.x + _world_AxisX.y;
    const int sY = _world_AxisY.x + _world_AxisY.y;
    const int x0 = dMin.x * sX, x1 = dMax.x * sX;
    const int y0 = dMin.y * sY, y1 = dMax.y * sY;
    _local_MinIN = {std::min(x0, x1), std::min(y0, y1)};
    _local_MaxIN = {std::max(x0, x1), std::max(y0, y1)};
}

}  // namespace game
