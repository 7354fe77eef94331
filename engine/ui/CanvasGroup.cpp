/*
 * Answers whether an object may be used or hit, and how opaque it is, by combining the enabled
 * groups found from the object up to the root of its hierarchy. ForEachGroup does the walk; the
 * three queries differ in what they gather on the way and start from the unrestricted answer.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine::ui {

namespace {
template <typename F>
void ForEachGroup(const GameObject& object, F&& fn) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        const GameObject& go = t->GetGameObject();
        for (size_t i = 0; i < go.ComponentCount(); ++i)
            if (CanvasGroup* group = ComponentCast<CanvasGroup>(go.GetComponentAt(i)); group && group->IsEnabled())
                fn(*group);
    }
}
}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = std::clamp(alpha, 0.0f, 1.0f);
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g._interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g._blocksRaycasts; });
    return allowed;
}

float CanvasGroup::GroupAlpha(const GameObject& object) {
    float alpha = 1.0f;
    // A group at 0.5 under another at 0.5 gives 0.25.
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g._alpha; });
    return alpha;
}

}  // namespace engine::ui
