/*
 * Measures UI rectangles in another object's space and turns distances there into scroll
 * positions. ScrollToCeneter builds on the other two functions, with the viewport's local space as
 * the common frame.
 */
#include "ui/widgets/ui_extensions.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <stdexcept>

namespace game {

engine::ui::Bounds TransformBoundsTo(const engine::ui::RectTransform* source, const engine::Transform& target) {
    return source ? source->BoundsIn(target) : engine::ui::Bounds{};
}

float NormalizeScrollDistance(const engine::ui::ScrollRect& scrollRect, int axis, float distance) {
    // The axis indexes the vectors below, so it is checked before anything is read.
    if (axis < 0 || axis > 2) throw std::out_of_range("Invalid Vector3 index!");
    const engine::ui::RectTransform* viewport = scrollRect.ViewRect();
    if (!viewport) return 0.0f;
    const glm::vec3 viewportSize(viewport->GetRect().size, 0.0f);
    const glm::vec3 contentSize = TransformBoundsTo(scrollRect.Content(), viewport->GetTransform()).size;
    const float hidden = contentSize[axis] - viewportSize[axis];
    // A list no longer than its viewport does not scroll; dividing would give infinity or NaN.
    if (hidden == 0.0f) return 0.0f;
    return distance / hidden;
}

void ScrollToCeneter(engine::ui::ScrollRect& scrollRect, const engine::ui::RectTransform& target) {
    const engine::ui::RectTransform* viewport = scrollRect.ViewRect();
    if (!viewport) return;
    // Both centres are in the viewport's local space, so they can be subtracted directly.
    const float viewportCentre = viewport->GetRect().Center().y;
    const float targetCentre = TransformBoundsTo(&target, viewport->GetTransform()).center.y;
    // With 1000 units hidden and a target 200 below the centre, 0.5 becomes 0.5 - 0.2 = 0.3. The
    // clamp stops at the list's ends.
    const float position =
        scrollRect.VerticalNormalizedPosition() - NormalizeScrollDistance(scrollRect, 1, viewportCentre - targetCentre);
    scrollRect.SetVerticalNormalizedPosition(std::clamp(position, 0.0f, 1.0f));
}

}  // namespace game
