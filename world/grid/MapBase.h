#pragma once
// Shared storage and operations of the grids: one contiguous x-major array ([i, j] is element
// i * height + j) whose dimensions always equal the rectangle's size. Map and FixedMap differ
// only in how a world cell is addressed.

#include "world/grid/IMap.h"
#include "world/grid/LocalMap.h"

#include <cstddef>
#include <stdexcept>
#include <vector>

namespace game {

template <typename T>
class MapBase : public IMap<T> {
public:
    MapBase(int width, int height, const T& cell) : MapBase(glm::ivec2(width, height), cell) {}
    MapBase(int width, int height) : MapBase(glm::ivec2(width, height)) {}
    // Fills the array directly: a constructor cannot reach the derived Set.
    MapBase(glm::ivec2 size, const T& cell) : _rect({0, 0}, size), _cells(CellCount(size), cell) {}
    explicit MapBase(glm::ivec2 size) : MapBase(RectInt({0, 0}, size)) {}
    MapBase(const MapBase& other) = default;
    explicit MapBase(const RectInt& rect) : _rect(rect), _cells(CellCount(rect.size)) {}
    MapBase& operator=(const MapBase&) = default;

    RectInt Rect() const override { return _rect; }
    glm::ivec2 Size() const override { return _rect.size; }
    glm::ivec2 Min() const override { return _rect.min; }
    glm::ivec2 Max() const override { return _rect.max(); }

    // Copies other's own cells (its whole rectangle) to dstMin.
    void Set(const IMap<T>& other, glm::ivec2 dstMin) override { Set(other, other.CellsRect(), dstMin); }
    void Set(const IMap<T>& other, const RectInt& srcRect, glm::ivec2 dstMin) override {
        for (glm::ivec2 l : RectIteratorExt::Iterate(RectInt({0, 0}, srcRect.size)))
            Set(dstMin + l, other.Get(srcRect.min + l));
    }
    void Set(const RectInt& rect, const T& cell) override {
        for (glm::ivec2 p : RectIteratorExt::Iterate(rect)) Set(p, cell);
    }
    void SetAll(const T& cell) override { Set(_rect, cell); }
    // Whole copy by relative position; the sizes must match.
    void Set(const MapBase<T>& other) {
        if (other._rect.size != _rect.size) throw std::invalid_argument("Can't copy, map sizes not match.");
        _cells = other._cells;
    }

    bool InMap(int x, int y) const override { return _rect.Contains({x, y}); }
    bool Is(int x, int y, const T& cell) const override { return cell == Get(x, y); }
    bool IsSafe(int x, int y, const T& cell) const override { return HasCell(x, y) && Is(x, y, cell); }
    T Get(int x, int y) const override = 0;
    T GetSafe(int x, int y) const override { return HasCell(x, y) ? Get(x, y) : T{}; }
    void Set(int x, int y, const T& cell) override = 0;
    void SetSafe(int x, int y, const T& cell) {
        if (HasCell(x, y)) Set(x, y, cell);
    }

    bool InMap(glm::ivec2 p) const override { return InMap(p.x, p.y); }
    bool Is(glm::ivec2 p, const T& cell) const override { return Is(p.x, p.y, cell); }
    bool IsSafe(glm::ivec2 p, const T& cell) const override { return IsSafe(p.x, p.y, cell); }
    T Get(glm::ivec2 p) const override { return Get(p.x, p.y); }
    T GetSafe(glm::ivec2 p) const override { return GetSafe(p.x, p.y); }
    void Set(glm::ivec2 p, const T& cell) override { Set(p.x, p.y, cell); }
    void SetSafe(glm::ivec2 p, const T& cell) { SetSafe(p.x, p.y, cell); }

    // Whether (x, y) addresses one of this map's own cells: what the safe forms test.
    bool HasCell(int x, int y) const { return this->CellsRect().Contains({x, y}); }

protected:
    static std::size_t CellCount(glm::ivec2 size) {
        if (size.x < 0 || size.y < 0) throw std::length_error("Map size must not be negative.");
        return static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y);
    }
    // Array indices compared as unsigned, so negative ones fail too.
    bool ValidIndex(int i, int j) const {
        return static_cast<unsigned>(i) < static_cast<unsigned>(_rect.size.x) &&
               static_cast<unsigned>(j) < static_cast<unsigned>(_rect.size.y);
    }
    const T& Cell(int i, int j) const {
        if (!ValidIndex(i, j)) throw std::out_of_range("Index was outside the bounds of the array.");
        return _cells[static_cast<std::size_t>(i) * static_cast<std::size_t>(_rect.size.y) +
                      static_cast<std::size_t>(j)];
    }
    T& Cell(int i, int j) { return const_cast<T&>(static_cast<const MapBase&>(*this).Cell(i, j)); }

    RectInt _rect;
    std::vector<T> _cells;
};

}  // namespace game
