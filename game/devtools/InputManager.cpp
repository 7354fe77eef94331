/*
 * Makes the bindings once and feeds them the keyboard on each tick. A repeated Initialize returns
 * early, so a reference handed out by DevCheats is not replaced under its holder.
 */
#include "game/devtools/InputManager.h"

#include <stdexcept>

namespace game {

void InputManager::Initialize() {
    if (_controls) return;
    _controls = std::make_unique<Controls>();
    _devCheats.emplace(_controls->DevCheats());
}

void InputManager::Tick() {
    if (_controls && _keyboard) _controls->Update(*_keyboard);
}

void InputManager::Dispose() {
    if (_controls) _controls->Dispose();
}

DevCheatsActions& InputManager::DevCheats() {
    if (!_devCheats) throw std::logic_error("InputManager: the key bindings are made in Initialize");
    return *_devCheats;
}

}  // namespace game
