#include "world/grid/PerimeterIterator.h"

namespace game {

PerimeterIterator::PerimeterIterator(const RectInt& rect)
    : _localMap(rect), _thin(rect.size.x < 2 || rect.size.y < 2), _thinWalk(rect) {}

bool PerimeterIterator::MoveNext() {
    if (_thin) return _thinWalk.MoveNext();
    if (++_localX < _localMap.Local_Size().x) return true;
    _localX = 1;
    if (++_rotation > 3) return false;
    _localMap.Rotate_CCW90(1);
    // Each side starts at its second cell: the corner before it closed the previous side.
    return true;
}

glm::ivec2 PerimeterIterator::Current() const {
    if (_thin) return _thinWalk.Current();
    return _localMap.GetWorld(_localX, 0);
}

void PerimeterIterator::Reset() {
    _localX = 0;
    _rotation = 0;
    _thinWalk.Reset();
}

}  // namespace game
