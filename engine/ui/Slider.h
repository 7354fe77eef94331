#pragma once
// A value control between a minimum and a maximum: pressing or dragging on it sets the value
// from the pointer's place along its direction, and its fill and handle rectangles follow the
// value through their anchors. OnValueChanged reports every change.

#include "engine/core/Ref.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/ui/Selectable.h"

#include <glm/vec2.hpp>

namespace engine::ui {

class RectTransform;

enum class ESliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public IDragHandler {
public:
    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    // A maximum below the minimum is raised to it.
    void SetRange(float min, float max);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool whole);
    ESliderDirection Direction() const { return _direction; }
    void SetDirection(ESliderDirection direction);

    float Value() const { return _value; }
    // Clamped to the range (and rounded with whole numbers); reports only a change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);
    rx::Observable<float> OnValueChanged() const { return _onValueChanged.AsObservable(); }

    // The rectangles that show the value: the fill stretches from the start to the value, the
    // handle sits at it. Their parent's rectangle is the track the pointer is measured on.
    void SetFillRect(RectTransform* fill);
    void SetHandleRect(RectTransform* handle);
    RectTransform* FillRect() const { return _fill.Get(); }
    RectTransform* HandleRect() const { return _handle.Get(); }

    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    bool UseDragThreshold() const override { return false; }

private:
    float Clamp(float value) const;
    void FollowPointer(const glm::vec2& screenPoint);
    void UpdateVisuals();
    int Axis() const;
    bool Reversed() const;

    float _min = 0.0f;
    float _max = 1.0f;
    float _value = 0.0f;
    bool _wholeNumbers = false;
    ESliderDirection _direction = ESliderDirection::LeftToRight;
    Ref<RectTransform> _fill;
    Ref<RectTransform> _handle;
    rx::Subject<float> _onValueChanged;
};

}  // namespace engine::ui
