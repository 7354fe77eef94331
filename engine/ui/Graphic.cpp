/*
 * Gives visible elements their shared rectangle lookup, a hit test that fails without a rectangle,
 * and the final draw colour.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"

namespace engine::ui {

RectTransform* Graphic::Rect() const {
    return GetGameObject().GetComponent<RectTransform>();
}

bool Graphic::Raycast(const glm::vec2& screenPoint) const {
    const RectTransform* rect = Rect();
    return rect && rect->ContainsScreenPoint(screenPoint);
}

glm::vec4 Graphic::DrawColor(const UiDrawContext& context) const {
    glm::vec4 c = _color * _tint;
    // Colour, tint and context alphas of 0.5 each give 0.125.
    c.a *= context.alpha;
    return c;
}

}  // namespace engine::ui
