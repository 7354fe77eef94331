#pragma once
// Each island scene's context, child of the platform one: the island's own services, rebuilt on
// every island swap.

#include "engine/di/Installer.h"

namespace game {

class IslandSceneInstaller final : public engine::di::Installer {
public:
    static constexpr const char* EnvironmentId = "Island";

    void InstallBindings(engine::di::Container& container) override;
    // Once the island's context is built and started: hands its services to the default entity
    // world's hay systems.
    static void Start(engine::di::Container& container);
};

}  // namespace game
