/*
 * Mirrors the hint's state onto its targets; turning it off makes the button interactable whatever
 * it was before.
 */
#include "ui/tutorial/ButtonBlockerHint.h"

#include "engine/ui/Selectable.h"
#include "ui/widgets/NetButtonBase.h"

namespace game {

void ButtonBlockerHint::SetActive(bool on) {
    isActive = on;
    if (engine::ui::Selectable* button = _button.Get()) button->SetInteractable(!on);
    if (_refreshable) _refreshable->IsBlocked().SetValue(on);
}

}  // namespace game
