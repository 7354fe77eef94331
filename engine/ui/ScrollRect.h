#pragma once
// A scroll view: a content rectangle moved inside a viewport by dragging, kept within it
// (clamped, no elastic overshoot). The viewport clips what is drawn and touched of the content.
// Normalised positions run 0..1: vertically 1 is the top, horizontally 0 the left; a content
// smaller than the viewport stays at the top (left).

#include "engine/core/Ref.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/ui/Bounds.h"
#include "engine/ui/PointerHandlers.h"

#include "engine/core/Component.h"

#include <glm/vec2.hpp>

namespace engine::ui {

class RectTransform;

class ScrollRect : public Component, public IDragHandler {
public:
    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    // The clipping rectangle; the scroll view's own rectangle when none is set.
    RectTransform* Viewport() const { return _viewport.Get(); }
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }
    RectTransform* ViewRect() const;

    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool on) { _horizontal = on; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool on) { _vertical = on; }

    // Positions (axis 0 x, 1 y).
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(int axis, float value);
    float VerticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(1, value); }
    float HorizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(0, value); }
    // Reports the normalised position (x, y) once a frame's layout finds it moved (by a drag, by
    // code or by the list changing size); the first layout only records where it starts.
    rx::Observable<glm::vec2> OnValueChanged() const { return _onValueChanged.AsObservable(); }

    // The content's and the viewport's boxes in the viewport's local space.
    Bounds ContentBounds() const;
    Bounds ViewBounds() const;

    // Brings the content back within the viewport and reports a move (the UiSystem's layout
    // does it every frame, after the list's size is known).
    void Clamp();

    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;

private:
    glm::vec2 PointInContentParent(const glm::vec2& screenPoint) const;
    void MoveContentBy(int axis, float viewOffset);
    void Report();

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = false;
    bool _vertical = true;
    bool _dragging = false;
    glm::vec2 _dragStartPointer{0.0f};
    glm::vec2 _dragStartContent{0.0f};
    glm::vec2 _lastReported{0.0f};
    bool _reported = false;  // the first frame only records where the content starts
    rx::Subject<glm::vec2> _onValueChanged;
};

}  // namespace engine::ui
