#pragma once
// Operations on UI rectangles and scroll views: the box of a rectangle in another object's
// space, scroll distances as normalised positions, and scrolling a list to an item.

#include "engine/ui/Bounds.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class RectTransform;
class ScrollRect;
}  // namespace engine::ui

namespace game {

// The axis-aligned box, in target's local space, of the source rectangle's four world corners;
// the all-zero box without a source.
engine::ui::Bounds TransformBoundsTo(const engine::ui::RectTransform* source, const engine::Transform& target);

// distance over (content extent - viewport extent) along axis 0 (x), 1 (y) or 2 (z): how far a
// normalised position moves for that distance. 0 when the content cannot scroll on the axis.
// Throws std::out_of_range for another axis.
float NormalizeScrollDistance(const engine::ui::ScrollRect& scrollRect, int axis, float distance);

// Scrolls vertically so that the target's centre comes to the viewport's centre, as far as the
// list allows.
void ScrollToCeneter(engine::ui::ScrollRect& scrollRect, const engine::ui::RectTransform& target);

}  // namespace game
