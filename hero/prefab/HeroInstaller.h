#pragma once
// The hero object's context: its disc scalers and disc effects, avatar views and avatar, skin,
// boost and next-cycle effects from the hierarchy; the motion controller and the hero controller
// by their interfaces; the motion view and the rigid body from the hierarchy; the carried hay
// stack. It also wires the hero's components (the facade first) once the context injects them.
// The controller's one-frame delays run on the bound frame scheduler (without one, none run).

#include "core/config/ESkin.h"
#include "core/config/EUpgrade.h"

#include "engine/di/Installer.h"

#include <glm/vec2.hpp>

#include <functional>
#include <memory>

namespace engine {
class GameObject;
}
namespace engine::di {
class Resolver;
}

namespace game {

class HeroInstaller final : public engine::di::Installer {
public:
    // Reads of outside services. Unset ones come from the bound IGcUpgrade, IGameController and
    // RemoteConfig; without those, neutral values: power 0, an unlimited trunk, upgrade values
    // and view indices 0, multipliers 1 (tests and tools set what they need).
    struct Outside {
        std::function<int()> power;
        std::function<int()> trunkSize;
        std::function<int(EUpgrade)> upgradeValue;
        std::function<int(EUpgrade, int)> upgradeViewIndex;
        std::function<void(ESkin)> purchaseSkin;
        std::function<float()> grassHardnessMultiplier;
        std::function<float()> firstLevelYellowGrassHardnessMultiplier;
        // Defaults: the bound on-screen joystick, the renderer's main camera.
        std::function<glm::vec2()> joystick;
        std::function<float()> cameraYaw;
    };

    explicit HeroInstaller(Outside outside = {}) : _outside(std::make_shared<Outside>(std::move(outside))) {}

    void InstallBindings(engine::di::Container& container) override;

    // Connects the components of a hero hierarchy to the context's services (the facade's
    // Inject calls it).
    static void Wire(engine::di::Resolver& resolver, engine::GameObject& hero);

private:
    std::shared_ptr<Outside> _outside;
};

}  // namespace game
