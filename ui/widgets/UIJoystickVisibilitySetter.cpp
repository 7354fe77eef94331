/*
 * Gives both images the same alpha and skips either one whose reference yields null.
 */
#include "ui/widgets/UIJoystickVisibilitySetter.h"

#include "engine/ui/Image.h"

namespace game {

void UIJoystickVisibilitySetter::SetVisibilityState(bool visible) {
    const float alpha = visible ? 1.0f : 0.0f;
    if (auto* image = _background.Get()) image->SetAlpha(alpha);
    if (auto* image = _handle.Get()) image->SetAlpha(alpha);
}

}  // namespace game
