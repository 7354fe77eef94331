#pragma once
// The platform scene's context, child of the main one: hero, farm, camera rig and the hubs that
// outlive island swaps.

#include "engine/di/Installer.h"

namespace game {

class PlatformSceneInstaller final : public engine::di::Installer {
public:
    static constexpr const char* EnvironmentId = "Platform";

    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace game
