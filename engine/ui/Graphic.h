#pragma once
// Base of every visible UI element (image, text): a colour, whether it takes the pointer
// (raycast target), and its drawing into the frame's draw list. Graphics draw in hierarchy order
// (parents under children, later siblings on top) and the topmost raycast target under the
// pointer receives its events. A control tints its target graphic through SetTint.

#include "engine/core/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine::ui {

class RectTransform;
struct UiDrawContext;

class Graphic : public Component {
public:
    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }
    // Alpha alone, for fades.
    void SetAlpha(float alpha) { _color.a = alpha; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }
    // The control state colour (pressed, disabled), multiplied into the colour when drawn.
    const glm::vec4& Tint() const { return _tint; }
    void SetTint(const glm::vec4& tint) { _tint = tint; }

    // The RectTransform of this object (null when there is none).
    RectTransform* Rect() const;

    // Draws into the context (only called when there is something to draw on).
    virtual void Draw(const UiDrawContext& context) const = 0;
    // Whether a screen point hits this graphic; the rectangle by default.
    virtual bool Raycast(const glm::vec2& screenPoint) const;

protected:
    glm::vec4 DrawColor(const UiDrawContext& context) const;

private:
    glm::vec4 _color{1.0f};
    glm::vec4 _tint{1.0f};
    bool _raycastTarget = true;
};

}  // namespace engine::ui
