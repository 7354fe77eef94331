#pragma once
// The input service of the project context: its initialize step makes the key bindings and
// keeps their "Dev Cheats" view; each frame it hands the keyboard to them (the map is disabled,
// so no key does anything unless someone enables it).

#include "engine/di/IInitializable.h"
#include "engine/di/ITickable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/IDisposable.h"
#include "game/devtools/IInputManager.h"

#include <memory>
#include <optional>

namespace engine {
class KeyboardState;
}

namespace game {

class InputManager final : public IInputManager,
                           public engine::di::IInitializable,
                           public engine::di::ITickable,
                           public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<IInputManager, engine::di::IInitializable, engine::di::ITickable,
                                              engine::rx::IDisposable>;

    // No keyboard (headless runs): the actions never see a key.
    explicit InputManager(const engine::KeyboardState* keyboard = nullptr) : _keyboard(keyboard) {}

    void Initialize() override;
    void Tick() override;
    void Dispose() override;

    // Throws std::logic_error before Initialize.
    DevCheatsActions& DevCheats() override;
    Controls* GetControls() const { return _controls.get(); }

private:
    const engine::KeyboardState* _keyboard;
    std::unique_ptr<Controls> _controls;
    std::optional<DevCheatsActions> _devCheats;
};

}  // namespace game
