#pragma once
// Blocks a button while its hint is on: the button (when set) stops taking presses, and a
// blockable element (when set) is told it is blocked.

#include "engine/core/Ref.h"
#include "ui/tutorial/TutorialHintBase.h"

namespace engine::ui {
class Selectable;
}

namespace game {

class IBlockable;

class ButtonBlockerHint final : public TutorialHintBase {
public:
    ButtonBlockerHint(ETutorialHint type, engine::ui::Selectable* button, IBlockable* refreshable)
        : TutorialHintBase(type), _button(button), _refreshable(refreshable) {}

    void SetActive(bool on) override;

private:
    engine::Ref<engine::ui::Selectable> _button;
    IBlockable* _refreshable;
};

}  // namespace game
