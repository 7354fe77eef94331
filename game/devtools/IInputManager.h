#pragma once
// The game's input service as the developer cheats see it: the "Dev Cheats" key map.

#include "game/devtools/Controls.h"

namespace game {

class IInputManager {
public:
    virtual ~IInputManager() = default;
    virtual DevCheatsActions& DevCheats() = 0;
};

}  // namespace game
