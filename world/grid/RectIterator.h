#pragma once
// Walks the cells of an integer rectangle row by row from the bottom row, x fastest. Every
// enumeration of grid cells follows this order; flood starts, ties and fill order depend on it.

#include "world/grid/EnumeratorRange.h"
#include "world/grid/RectInt.h"

#include <glm/vec2.hpp>

namespace game {

class RectIterator {
public:
    RectIterator() = default;
    explicit RectIterator(const RectInt& rect) : _rect(rect) {}
    explicit RectIterator(glm::ivec2 size) : _rect({0, 0}, size) {}

    // An empty rectangle (width or height 0 or less) yields no cell.
    bool MoveNext() {
        if (_rect.size.x <= 0 || _rect.size.y <= 0) return false;
        if (++_x < _rect.size.x) return true;
        _x = 0;
        return ++_y < _rect.size.y;
    }
    glm::ivec2 Current() const { return _rect.min + glm::ivec2(_x, _y); }
    void Reset() {
        _x = -1;
        _y = 0;
    }
    void Dispose() {}

private:
    RectInt _rect;
    int _x = -1;
    int _y = 0;
};

namespace RectIteratorExt {
using Rect = EnumeratorRange<RectIterator>;
inline Rect Iterate(const RectInt& rect) {
    return Rect(RectIterator(rect));
}
}  // namespace RectIteratorExt

}  // namespace game
