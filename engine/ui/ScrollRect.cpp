/*
 * Measures content and viewport as boxes in the viewport's local space and turns every correction
 * into a change of the content's anchored position. A drag sets that position from the values
 * stored when it began, then runs Clamp, which pulls the content back axis by axis and finishes
 * with Report. Setting a normalised position moves the content but reports nothing itself;
 * listeners hear of it at the next Clamp. Without a content rectangle these calls do nothing or
 * return zero.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine::ui {

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = _viewport.Get()) return v;
    return GetGameObject().GetComponent<RectTransform>();
}

Bounds ScrollRect::ViewBounds() const {
    const RectTransform* view = ViewRect();
    if (!view) return {};
    const Rect r = view->GetRect();
    return Bounds{glm::vec3(r.Center(), 0.0f), glm::vec3(r.size, 0.0f)};
}

Bounds ScrollRect::ContentBounds() const {
    const RectTransform* content = _content.Get();
    const RectTransform* view = ViewRect();
    if (!content || !view) return {};
    return content->BoundsIn(view->GetTransform());
}

// Share of the hidden length that lies below (or left of) the viewport. With the view from -50 to
// 50 and content 300 long, 200 is hidden: content starting at -250 gives (-50 + 250) / 200 = 1,
// and content starting at -50 gives 0.
float ScrollRect::NormalizedPosition(int axis) const {
    if (axis < 0 || axis > 1 || !_content) return 0.0f;
    const Bounds content = ContentBounds(), view = ViewBounds();
    const float hidden = content.size[axis] - view.size[axis];
    // With nothing hidden the division would be by zero or flip its sign, so the answer is just 1
    // or 0, by whether the content starts before the view.
    if (hidden <= 0.0f) return view.Min()[axis] > content.Min()[axis] ? 1.0f : 0.0f;
    return (view.Min()[axis] - content.Min()[axis]) / hidden;
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
    if (axis < 0 || axis > 1 || !_content) return;
    const Bounds content = ContentBounds(), view = ViewBounds();
    const float hidden = content.size[axis] - view.size[axis];
    // NormalizedPosition solved for the content's lower edge: with 200 hidden and the view
    // starting at -50, value 0.5 asks for -50 - 100 = -150. The value is not limited here, so one
    // outside 0..1 moves the content past the edge until Clamp runs.
    const float wantedMin = view.Min()[axis] - value * hidden;
    MoveContentBy(axis, wantedMin - content.Min()[axis]);
}

// An offset in the viewport's space, turned into the content parent's space.
void ScrollRect::MoveContentBy(int axis, float viewOffset) {
    RectTransform* content = _content.Get();
    const RectTransform* view = ViewRect();
    if (!content || !view || viewOffset == 0.0f) return;
    glm::vec3 offset(0.0f);
    offset[axis] = viewOffset;
    const Transform& v = view->GetTransform();
    // Two points are converted and subtracted so that translation cancels out and only rotation
    // and scale act on the offset.
    const glm::vec3 worldA = v.TransformPoint(glm::vec3(0.0f)), worldB = v.TransformPoint(offset);
    glm::vec2 delta(worldB - worldA);
    if (const Transform* parent = content->GetTransform().Parent())
        delta = glm::vec2(parent->InverseTransformPoint(worldB) - parent->InverseTransformPoint(worldA));
    // The anchored position is in the parent's units, hence the second conversion above when there
    // is a parent.
    content->SetAnchoredPosition(content->AnchoredPosition() + delta);
}

void ScrollRect::Clamp() {
    if (!_content) return;
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !_horizontal : !_vertical) continue;
        // Measured anew for each axis, since correcting the first one may have moved the content.
        const Bounds content = ContentBounds(), view = ViewBounds();
        if (content.size[axis] <= view.size[axis]) {
            // Short content: top aligned (vertical) or left aligned (horizontal).
            const float offset =
                axis == 1 ? view.Max()[axis] - content.Max()[axis] : view.Min()[axis] - content.Min()[axis];
            MoveContentBy(axis, offset);
        } else {
            const float n = NormalizedPosition(axis);
            if (n < 0.0f || n > 1.0f) SetNormalizedPosition(axis, std::clamp(n, 0.0f, 1.0f));
        }
    }
    // Runs for both axes even when one is locked, and also when nothing had to be corrected, so
    // moves made elsewhere are noticed.
    Report();
}

glm::vec2 ScrollRect::PointInContentParent(const glm::vec2& screenPoint) const {
    const RectTransform* content = _content.Get();
    const Transform* parent = content ? content->GetTransform().Parent() : nullptr;
    // World coordinates are screen pixels, so without a parent the point needs no conversion.
    if (!parent) return screenPoint;
    return glm::vec2(parent->InverseTransformPoint(glm::vec3(screenPoint, 0.0f)));
}

void ScrollRect::OnBeginDrag(const PointerEventData& event) {
    if (!_content) return;
    _dragging = true;
    // From where the finger went down, so the content stays under it past the drag threshold.
    _dragStartPointer = PointInContentParent(event.pressPosition);
    _dragStartContent = _content->AnchoredPosition();
}

void ScrollRect::OnDrag(const PointerEventData& event) {
    RectTransform* content = _content.Get();
    if (!_dragging || !content) return;
    const glm::vec2 delta = PointInContentParent(event.position) - _dragStartPointer;
    // Starts from the current position so that an axis that does not scroll keeps its value. The
    // other is start plus total movement, not a sum of steps, so clamping adds no drift: a pointer
    // dragged 30 units past the end must come back those 30 before the content moves again.
    glm::vec2 position = content->AnchoredPosition();
    if (_horizontal) position.x = _dragStartContent.x + delta.x;
    if (_vertical) position.y = _dragStartContent.y + delta.y;
    content->SetAnchoredPosition(position);
    Clamp();
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    _dragging = false;
}

void ScrollRect::Report() {
    const glm::vec2 now(NormalizedPosition(0), NormalizedPosition(1));
    // The new value is stored before listeners run, so one that triggers another Clamp does not
    // get the same position twice.
    if (_reported && now == _lastReported) return;
    const bool first = !_reported;
    _reported = true;
    _lastReported = now;
    if (!first) _onValueChanged.OnNext(now);
}

}  // namespace engine::ui
