#pragma once
// The growable grid: world cell (x, y) lives at [x - Min.x, y - Min.y], so any rectangle works and
// it can grow, shrink or move. Every island grid is a Map built over its final rectangle.

#include "world/grid/MapBase.h"

#include <algorithm>

namespace game {

template <typename T>
class Map : public MapBase<T> {
public:
    using MapBase<T>::Set;
    using MapBase<T>::Get;

    Map(int width, int height, const T& cell) : MapBase<T>(width, height, cell) {}
    Map(int width, int height) : MapBase<T>(width, height) {}
    Map(glm::ivec2 size, const T& cell) : MapBase<T>(size, cell) {}
    explicit Map(glm::ivec2 size) : MapBase<T>(size) {}
    Map(const MapBase<T>& other) : MapBase<T>(other) {}
    Map(const Map& other) = default;
    explicit Map(const RectInt& rect) : MapBase<T>(rect) {}
    Map& operator=(const Map&) = default;

    T Get(int x, int y) const override { return this->Cell(x - this->_rect.min.x, y - this->_rect.min.y); }
    void Set(int x, int y, const T& cell) override { this->Cell(x - this->_rect.min.x, y - this->_rect.min.y) = cell; }
    RectInt CellsRect() const override { return this->_rect; }

    // Grows by `min` below/left and `max` above/right (negative shrinks); surviving cells keep
    // their world positions, new ones hold `cell` when setAll, else the default cell.
    void Extend(glm::ivec2 min, glm::ivec2 max, const T& cell, bool setAll) {
        Map old(*this);
        const RectInt next(old._rect.min - min, old._rect.size + min + max);
        this->_cells.assign(MapBase<T>::CellCount(next.size), T{});
        this->_rect = next;
        if (setAll) this->SetAll(cell);
        const RectInt overlap = old._rect.Intersection(next);
        if (overlap.size.x > 0 && overlap.size.y > 0) Set(old, overlap, overlap.min);
    }

    void SetExtend(int x, int y, const T& cell) { SetExtend(glm::ivec2(x, y), cell); }
    void SetExtend(glm::ivec2 pos, const T& cell) { SetExtend(RectInt(pos, {1, 1}), cell, 0); }
    void SetExtend(const RectInt& rect, const T& cell, int border) { SetExtend(rect, cell, T{}, false, border); }
    // Grows as needed to hold rect with `border` cells around it, then fills rect with cell.
    void SetExtend(const RectInt& rect, const T& cell, const T& init, bool setAll, int border) {
        const RectInt bordered(rect.min - glm::ivec2(border, border), rect.size + glm::ivec2(2 * border, 2 * border));
        glm::ivec2 extendMin, extendMax;
        if (CheckExtendRequired(bordered, extendMin, extendMax)) Extend(extendMin, extendMax, init, setAll);
        Set(rect, cell);
    }

    bool CheckExtendRequired(const RectInt& rect, glm::ivec2& extendMin, glm::ivec2& extendMax) const {
        const glm::ivec2 dMin = this->Min() - rect.min;
        const glm::ivec2 dMax = rect.max() - this->Max();
        extendMin = {std::max(0, dMin.x), std::max(0, dMin.y)};
        extendMax = {std::max(0, dMax.x), std::max(0, dMax.y)};
        return extendMin + extendMax != glm::ivec2(0, 0);
    }

    // Re-anchors the grid: the cells move with the min corner.
    void SetMin(glm::ivec2 min) { this->_rect.min = min; }
};

}  // namespace game
