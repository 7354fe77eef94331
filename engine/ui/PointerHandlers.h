#pragma once
// The pointer events a UI component can take, one small interface each. The UiSystem finds the
// topmost raycast target under the pointer and hands each event to the nearest component on
// that object or its parents that implements the event's interface.
//
// - Down: when the pointer goes down over it.
// - Up: to the object that took the down, wherever the pointer lifts.
// - Click: when the pointer lifts over the same click handler that it went down on, unless a
//   drag of another object took the press over.
// - Drag: begin once the pointer moved past the drag threshold (at once when the handler does
//   not use it), then every move, end when it lifts.
// - Text input: to the one component that holds the keyboard focus (UiSystem::SetFocus); a
//   press that goes down anywhere but on it takes the focus away first.

#include "engine/ui/PointerEventData.h"

#include <string_view>

namespace engine::ui {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& event) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData& event) = 0;
    virtual void OnEndDrag(const PointerEventData&) {}
    // Sliders follow the pointer from the first pixel; scroll views wait for a real drag.
    virtual bool UseDragThreshold() const { return true; }
};

// The editing keys a focused text box hears of.
enum class EUiKey { Backspace, Return, Escape };

class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(std::string_view typed) = 0;  // UTF-8
    virtual void OnKey(EUiKey key) = 0;
    // The focus went elsewhere (a press off it, another field, the component going away).
    virtual void OnFocusLost() = 0;
};

}  // namespace engine::ui
