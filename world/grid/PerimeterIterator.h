#pragma once
// Walks the border cells of an integer rectangle once each, counter-clockwise: the bottom row from
// its second cell, the right column up, the top row leftwards, the left column down to the min
// corner. Rectangles one cell wide or high yield each of their cells once, in row order.

#include "world/grid/EnumeratorRange.h"
#include "world/grid/LocalMap.h"
#include "world/grid/RectInt.h"
#include "world/grid/RectIterator.h"

#include <glm/vec2.hpp>

namespace game {

class PerimeterIterator {
public:
    PerimeterIterator() : PerimeterIterator(RectInt{}) {}
    explicit PerimeterIterator(const RectInt& rect);

    bool MoveNext();
    glm::ivec2 Current() const;
    // Back to the start of the walk; the frame keeps its current turn.
    void Reset();
    void Dispose() {}

private:
    LocalMap _localMap;
    int _localX = 0;
    int _rotation = 0;
    // Thin rectangles (a side shorter than 2) are all border: walked in row order instead.
    bool _thin = false;
    RectIterator _thinWalk;
};

// The perimeter of a rectangle as a range.
class Perimeter {
public:
    explicit Perimeter(const RectInt& rect) : _rect(rect) {}
    auto begin() const { return EnumeratorRange<PerimeterIterator>(PerimeterIterator(_rect)).begin(); }
    EnumeratorRange<PerimeterIterator>::Sentinel end() const { return {}; }

private:
    RectInt _rect;
};

}  // namespace game

namespace game::PerimeterIteratorExt {
// The perimeter walk over a map's rectangle.
template <typename M>
Perimeter Perimeter(const M& map) {
    return game::Perimeter(map.Rect());
}
}  // namespace game::PerimeterIteratorExt
