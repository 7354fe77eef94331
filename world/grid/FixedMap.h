#pragma once
// The zero-based grid: world cell (x, y) lives at [x, y] whatever the min corner is. Its safe
// forms test those array cells, so a copy of a map with another min corner never reads outside.

#include "world/grid/MapBase.h"

namespace game {

template <typename T>
class FixedMap : public MapBase<T> {
public:
    using MapBase<T>::Set;
    using MapBase<T>::Get;

    FixedMap(int width, int height, const T& cell) : MapBase<T>(width, height, cell) {}
    FixedMap(int width, int height) : MapBase<T>(width, height) {}
    FixedMap(glm::ivec2 size, const T& cell) : MapBase<T>(size, cell) {}
    explicit FixedMap(glm::ivec2 size) : MapBase<T>(size) {}
    FixedMap(const MapBase<T>& other) : MapBase<T>(other) {}
    FixedMap(const FixedMap& other) = default;
    FixedMap& operator=(const FixedMap&) = default;

    T Get(int x, int y) const override { return this->Cell(x, y); }
    void Set(int x, int y, const T& cell) override { this->Cell(x, y) = cell; }
    RectInt CellsRect() const override { return {{0, 0}, this->_rect.size}; }
};

}  // namespace game
