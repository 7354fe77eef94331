#pragma once
// The small context of the boost pick-up the booster factory makes: the start position for the
// facade, and the facade, view and interact components of the pick-up's object.

#include "engine/di/Installer.h"

#include <glm/vec3.hpp>

namespace game {

class BoosterInstaller final : public engine::di::Installer {
public:
    explicit BoosterInstaller(const glm::vec3& startPosition) : _startPosition(startPosition) {}
    void InstallBindings(engine::di::Container& c) override;

private:
    glm::vec3 _startPosition;
};

}  // namespace game
