#pragma once
// A 2D grid of cells over an integer rectangle: the grass types, island cells and cut-mask bytes
// of an island all live in one. Access comes unchecked (throws std::out_of_range outside the
// cells) and safe (default cell, false, or an ignored write outside).

#include "world/grid/RectInt.h"
#include "world/grid/RectIterator.h"

#include <glm/vec2.hpp>

namespace game {

template <typename T>
class IMap {
public:
    virtual ~IMap() = default;

    // The rectangle; Max is exclusive.
    virtual RectInt Rect() const = 0;
    virtual glm::ivec2 Size() const = 0;
    virtual glm::ivec2 Min() const = 0;
    virtual glm::ivec2 Max() const = 0;
    // The positions that address this map's own cells: what region copies and safe reads use.
    virtual RectInt CellsRect() const = 0;

    // Region copies (unchecked on both sides) and fills.
    virtual void Set(const IMap<T>& other, glm::ivec2 dstMin) = 0;
    virtual void Set(const IMap<T>& other, const RectInt& srcRect, glm::ivec2 dstMin) = 0;
    virtual void Set(const RectInt& rect, const T& cell) = 0;
    virtual void SetAll(const T& cell) = 0;

    // Cell access by coordinates.
    virtual bool InMap(int x, int y) const = 0;
    virtual bool Is(int x, int y, const T& cell) const = 0;
    virtual bool IsSafe(int x, int y, const T& cell) const = 0;
    virtual T Get(int x, int y) const = 0;
    virtual T GetSafe(int x, int y) const = 0;
    virtual void Set(int x, int y, const T& cell) = 0;

    // The same by position.
    virtual bool InMap(glm::ivec2 p) const = 0;
    virtual bool Is(glm::ivec2 p, const T& cell) const = 0;
    virtual bool IsSafe(glm::ivec2 p, const T& cell) const = 0;
    virtual T Get(glm::ivec2 p) const = 0;
    virtual T GetSafe(glm::ivec2 p) const = 0;
    virtual void Set(glm::ivec2 p, const T& cell) = 0;

    // The positions of Rect in row order.
    RectIteratorExt::Rect Positions() const { return RectIteratorExt::Iterate(Rect()); }
    auto begin() const { return Positions().begin(); }
    auto end() const { return Positions().end(); }
};

}  // namespace game
