/*
 * Works out rectangles from anchors, pivot, size delta and anchored position, and writes the
 * result to the Transform's local x and y. Setters first take in moves made directly on the
 * Transform, then change a field and call Apply, which re-places the subtree from the top down.
 * ApplyChanged makes the same walk only where a Transform was marked as changed. Sizes are not
 * stored: GetRect derives them by climbing through the parent rectangles.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <glm/common.hpp>

#include <algorithm>
#include <limits>

namespace engine::ui {

namespace {
// GetComponent<RectTransform>, past the Transform that always comes first.
RectTransform* FirstRect(const GameObject& go) {
    // Starts at 1 because index 0 is the Transform. Gives null when the object has no rectangle.
    for (size_t i = 1; i < go.ComponentCount(); ++i)
        if (auto* rect = ComponentCast<RectTransform>(go.GetComponentAt(i))) return rect;
    return nullptr;
}
}  // namespace

glm::vec2 RectTransform::AnchoredPosition() const {
    // A move made on the Transform since the last apply must be counted before the field is read.
    AdoptTransformMoves();
    return _anchoredPosition;
}

void RectTransform::SetAnchorMin(const glm::vec2& v) {
    // Comes before the change, as in the other setters: Apply writes the Transform, and a direct
    // move should be in the anchored position by then.
    AdoptTransformMoves();
    _anchorMin = v;
    Apply();
}

void RectTransform::SetAnchorMax(const glm::vec2& v) {
    AdoptTransformMoves();
    _anchorMax = v;
    Apply();
}

void RectTransform::SetAnchors(const glm::vec2& min, const glm::vec2& max) {
    AdoptTransformMoves();
    _anchorMin = min;
    _anchorMax = max;
    Apply();
}

// The anchored position stays, so the rectangle shifts around it: with anchors on one point and a
// width of 100, going from pivot 0 to 0.5 moves the left edge 50 to the left.
void RectTransform::SetPivot(const glm::vec2& v) {
    AdoptTransformMoves();
    _pivot = v;
    Apply();
}

void RectTransform::SetSizeDelta(const glm::vec2& v) {
    AdoptTransformMoves();
    _sizeDelta = v;
    Apply();
}

void RectTransform::SetAnchoredPosition(const glm::vec2& v) {
    AdoptTransformMoves();
    _anchoredPosition = v;
    Apply();
}

glm::vec2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - _sizeDelta * _pivot;
}

glm::vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + _sizeDelta * (glm::vec2(1.0f) - _pivot);
}

void RectTransform::SetOffsetMin(const glm::vec2& v) {
    // OffsetMin already takes in Transform moves, through AnchoredPosition. The size and position
    // steps together leave OffsetMax where it was: raising the offset by 10 at pivot 0.5 shrinks
    // the size by 10 and moves the position by 5.
    const glm::vec2 offset = v - OffsetMin();
    _sizeDelta -= offset;
    _anchoredPosition += offset * (glm::vec2(1.0f) - _pivot);
    Apply();
}

void RectTransform::SetOffsetMax(const glm::vec2& v) {
    const glm::vec2 offset = v - OffsetMax();
    _sizeDelta += offset;
    // Here the lower corner stays fixed, so the position moves by the pivot's share of the growth.
    _anchoredPosition += offset * _pivot;
    Apply();
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    AdoptTransformMoves();
    _anchorMin = glm::vec2(0.0f);
    _anchorMax = glm::vec2(1.0f);
    // The margins become a negative size delta: left 10 and right 20 in a parent 200 wide give
    // -30, so a width of 170. At pivot 0.5 the anchored x is then 10 - 15 = -5.
    _sizeDelta = glm::vec2(-(left + right), -(bottom + top));
    _anchoredPosition = glm::vec2(left, bottom) + _sizeDelta * _pivot;
    Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis < 0 || axis > 1) return;
    AdoptTransformMoves();
    const RectTransform* parent = ParentRect();
    const float parentSize = parent ? parent->GetRect().size[axis] : 0.0f;
    // Takes off what the anchors already contribute: for a size of 150 in a parent of 200 with
    // anchors at 0 and 1, the delta is -50. Without a parent rectangle the anchors contribute
    // nothing.
    _sizeDelta[axis] = size - parentSize * (_anchorMax[axis] - _anchorMin[axis]);
    Apply();
}

Rect RectTransform::GetRect() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return RectIn(nullptr);
    // Recurses up to the first ancestor whose direct parent has no rectangle, so the cost grows
    // with depth. The tree walks below use RectIn with a known parent rectangle instead.
    const Rect parentRect = parent->GetRect();
    return RectIn(&parentRect);
}

Rect RectTransform::RectIn(const Rect* parentRect) const {
    glm::vec2 size = _sizeDelta;
    if (parentRect) size += parentRect->size * (_anchorMax - _anchorMin);
    // The local origin is the pivot: a width of 100 with pivot 0.5 runs from -50 to 50.
    return Rect{-_pivot * size, size};
}

void RectTransform::GetLocalCorners(std::array<glm::vec3, 4>& corners) const {
    const Rect r = GetRect();
    corners[0] = glm::vec3(r.Min().x, r.Min().y, 0.0f);
    corners[1] = glm::vec3(r.Min().x, r.Max().y, 0.0f);
    corners[2] = glm::vec3(r.Max().x, r.Max().y, 0.0f);
    corners[3] = glm::vec3(r.Max().x, r.Min().y, 0.0f);
}

void RectTransform::GetWorldCorners(std::array<glm::vec3, 4>& corners) const {
    GetLocalCorners(corners);
    const glm::mat4 m = GetTransform().LocalToWorldMatrix();
    for (auto& c : corners) c = glm::vec3(m * glm::vec4(c, 1.0f));
}

bool RectTransform::ContainsScreenPoint(const glm::vec2& screenPoint) const {
    // Takes the screen point as a world point at z = 0, so it fits rectangles whose world space is
    // screen space.
    const glm::vec3 local = GetTransform().InverseTransformPoint(glm::vec3(screenPoint, 0.0f));
    return GetRect().Contains(glm::vec2(local));
}

RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = GetTransform().Parent();
    return parent ? FirstRect(parent->GetGameObject()) : nullptr;
}

void RectTransform::SetParent(RectTransform* parent) {
    AdoptTransformMoves();
    GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr, false);
    // The fields are kept and the placement is worked out again against the new parent's
    // rectangle.
    Apply();
}

Bounds RectTransform::BoundsIn(const Transform& target) const {
    std::array<glm::vec3, 4> corners;
    GetWorldCorners(corners);
    const glm::mat4 toLocal = target.WorldToLocalMatrix();
    // Seeded with the opposite extremes so that the first corner sets both. Taking all four
    // corners gives an enclosing box even when the target is rotated against this rectangle.
    glm::vec3 min(std::numeric_limits<float>::max());
    glm::vec3 max(std::numeric_limits<float>::lowest());
    for (const auto& c : corners) {
        const glm::vec3 p(toLocal * glm::vec4(c, 1.0f));
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    return Bounds{(min + max) * 0.5f, max - min};
}

void RectTransform::Apply() {
    const RectTransform* parent = ParentRect();
    // Passes true because a changed field does not itself mark a Transform, and descendants'
    // anchors depend on this rectangle's size.
    if (!parent) return ApplyTree(nullptr, true);
    const Rect parentRect = parent->GetRect();
    ApplyTree(&parentRect, true);
}

void RectTransform::ApplyChanged() {
    // Leaves before any parent rectangle is worked out when nothing in the subtree moved.
    if (!GetTransform().ChangedBelow()) return;
    const RectTransform* parent = ParentRect();
    if (!parent) return ApplyTree(nullptr, false);
    const Rect parentRect = parent->GetRect();
    ApplyTree(&parentRect, false);
}

// Top-down, each rectangle worked out once and handed to the children (sizes never change here).
// A rectangle's placement follows from its own fields, its parent's rectangle and its Transform:
// every setter applies its own subtree at once, so outside `all` only a subtree with a changed
// Transform (or one that gained a rectangle) can be out of place. The mark is cleared after the
// children, so the moves this walk makes are its own and leave nothing behind.
void RectTransform::ApplyTree(const Rect* parentRect, bool all) {
    Transform& t = GetTransform();
    if (!all && !t.ChangedBelow()) return;
    ApplySelf(parentRect);
    const Rect own = RectIn(parentRect);
    for (Transform* child : t.Children())
        if (auto* rect = FirstRect(child->GetGameObject())) rect->ApplyTree(&own, all);
    t.ClearChangedBelow();
}

void RectTransform::ApplySelf(const Rect* parentRect) {
    AdoptTransformMoves();
    Transform& t = GetTransform();
    glm::vec2 reference(0.0f);
    if (parentRect)
        reference = parentRect->position + parentRect->size * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
    const glm::vec2 local = reference + _anchoredPosition;
    const glm::vec3 old = t.LocalPosition();
    // Written only on a difference, so a rectangle already in place does not touch its Transform;
    // z is left as it was.
    if (old.x != local.x || old.y != local.y) t.SetLocalPosition(glm::vec3(local, old.z));
    // The baseline for AdoptTransformMoves, which takes any later difference from it as a move
    // made from outside.
    _applied = local;
    _hasApplied = true;
}

void RectTransform::AdoptTransformMoves() const {
    // Before the first apply there is no baseline, so the Transform's position is not taken as a
    // move.
    if (!_hasApplied) return;
    const glm::vec3 local = GetTransform().LocalPosition();
    const glm::vec2 now(local.x, local.y);
    if (now != _applied) {
        // If 50 was applied and the Transform now says 65, the anchored position grows by 15.
        // Updating the baseline as well keeps the same move from being added twice.
        _anchoredPosition += now - _applied;
        _applied = now;
    }
}

}  // namespace engine::ui
