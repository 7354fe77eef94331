#pragma once
// The farmer's side of the hero, which the hero library cannot build itself: the jointed backpack
// on the farmer avatar, and in the hero's context the controller that keeps it saved.

#include "engine/di/Installer.h"

namespace engine {
class GameObject;
}

namespace game {

class FarmerBackpackInstaller final : public engine::di::Installer {
public:
    explicit FarmerBackpackInstaller(engine::GameObject& hero) : _hero(hero) {}
    void InstallBindings(engine::di::Container& container) override;

    // Adds the backpack (its content pivot and full-state indicator too) to the hero's farmer
    // avatar and this installer to the hero's context.
    static void Attach(engine::GameObject& hero);

private:
    engine::GameObject& _hero;
};

}  // namespace game
