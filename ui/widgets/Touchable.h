#pragma once
// An invisible UI area that takes touches: a text element (empty unless set) that adds nothing
// of its own, so whatever lies under it does not get the pointer.

#include "engine/ui/Text.h"

namespace game {

class Touchable : public engine::ui::Text {};

}  // namespace game
