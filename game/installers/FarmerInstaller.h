#pragma once
// Object context of the standalone farmer: its stacked backpack, root-motion handler and animator
// from the hierarchy, the joystick steering and the actor animator. Build puts the farmer,
// inactive, in a scene: nothing in the game asks for it; its own test scene walks it.

#include "engine/di/Installer.h"

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class FarmerInstaller final : public engine::di::Installer {
public:
    void InstallBindings(engine::di::Container& c) override;

    static engine::GameObject& Build(engine::GameObject& parent, glm::vec3 position);
};

// The standalone farmer's test scene, outside the game's scene sequence: the joystick alone.
class FarmerSceneInstaller final : public engine::di::Installer {
public:
    void InstallBindings(engine::di::Container& c) override;
};

}  // namespace game
