/*
 * Resizes the object's own rectangle to its preferred size on the axes that ask for it.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void ContentSizeFitter::Fit() {
    RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    if (!rect) return;
    const glm::vec2 preferred = LayoutGroup::PreferredSizeOf(*rect);
    const glm::vec2 now = rect->Size();
    // Both sizes were read beforehand, so the vertical step does not react to a width set here.
    if (_horizontal == EFitMode::PreferredSize && now.x != preferred.x) rect->SetSizeWithCurrentAnchors(0, preferred.x);
    if (_vertical == EFitMode::PreferredSize && now.y != preferred.y) rect->SetSizeWithCurrentAnchors(1, preferred.y);
}

}  // namespace engine::ui
