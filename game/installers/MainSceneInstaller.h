#pragma once
// The main scene's context: the interface and the main services of the level.

#include "engine/di/Installer.h"

namespace game {

class MainSceneInstaller final : public engine::di::Installer {
public:
    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace game
