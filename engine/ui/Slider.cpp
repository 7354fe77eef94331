/*
 * Keeps one value within a range and mirrors it into the anchors of the fill and handle
 * rectangles. Pointer input becomes a fraction of the track, then goes through SetNormalizedValue
 * and SetValue, so it meets the same clamping, rounding and change reports as a value set by code.
 * SetValueWithoutNotify does the storing and redrawing for both paths.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Slider::SetRange(float min, float max) {
    _min = min;
    _max = std::max(min, max);
    // Fits the old value into the new range and reports it if that changed it: 8 becomes 5 when
    // the range turns into 0..5.
    SetValue(_value);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    SetValue(_value);
}

void Slider::SetDirection(ESliderDirection direction) {
    _direction = direction;
    UpdateVisuals();
}

float Slider::Clamp(float value) const {
    value = std::clamp(value, _min, _max);
    return _wholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float value) {
    const float old = _value;
    SetValueWithoutNotify(value);
    // Compared after clamping, so dragging on beyond an end, or within one whole-number step,
    // reports nothing more.
    if (_value != old) _onValueChanged.OnNext(_value);
}

void Slider::SetValueWithoutNotify(float value) {
    _value = Clamp(value);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero; it counts as the start.
    return _max > _min ? (_value - _min) / (_max - _min) : 0.0f;
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(_min + (_max - _min) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::SetFillRect(RectTransform* fill) {
    _fill = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    _handle = handle;
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (IsInteractable()) FollowPointer(event.position);
}

void Slider::OnDrag(const PointerEventData& event) {
    if (IsInteractable()) FollowPointer(event.position);
}

int Slider::Axis() const {
    return _direction == ESliderDirection::LeftToRight || _direction == ESliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
    return _direction == ESliderDirection::RightToLeft || _direction == ESliderDirection::TopToBottom;
}

// Measures on the parent of the fill, else of the handle, because their anchors are fractions of
// that rectangle; the slider's own rectangle is the last resort.
void Slider::FollowPointer(const glm::vec2& screenPoint) {
    const RectTransform* track = nullptr;
    if (RectTransform* f = _fill.Get()) track = f->ParentRect();
    if (!track)
        if (RectTransform* h = _handle.Get()) track = h->ParentRect();
    if (!track) track = GetGameObject().GetComponent<RectTransform>();
    if (!track) return;
    const Rect r = track->GetRect();
    const int axis = Axis();
    if (r.size[axis] <= 0.0f) return;
    const glm::vec3 local = track->GetTransform().InverseTransformPoint(glm::vec3(screenPoint, 0.0f));
    // A track 200 wide with a centred pivot starts at -100, so a local x of 50 gives 150 / 200 =
    // 0.75, or 0.25 when reversed.
    float t = std::clamp((local[axis] - r.position[axis]) / r.size[axis], 0.0f, 1.0f);
    if (Reversed()) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float n = NormalizedValue();
    if (RectTransform* fill = _fill.Get()) {
        glm::vec2 min = fill->AnchorMin(), max = fill->AnchorMax();
        // Only the slider's axis is changed; the anchors across it stay as laid out. At 0.25 the
        // fill spans 0..0.25, or 0.75..1 when reversed.
        min[axis] = Reversed() ? 1.0f - n : 0.0f;
        max[axis] = Reversed() ? 1.0f : n;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = _handle.Get()) {
        glm::vec2 min = handle->AnchorMin(), max = handle->AnchorMax();
        min[axis] = max[axis] = Reversed() ? 1.0f - n : n;
        handle->SetAnchors(min, max);
    }
}

}  // namespace engine::ui
