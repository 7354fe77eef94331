#pragma once
// The project context's bindings: services that live for the whole run (start-up settings,
// developer switches, the profile manager, the scene sequence, timers). Also the bindings the
// project hands to every scene context, so scenes built after a profile reset get the new profile.

#include "engine/di/Installer.h"

#include <memory>

namespace game {

class GameExit;

class ProjectInstaller final : public engine::di::Installer {
public:
    // `exit` is where a fatal start-up failure is recorded for main's exit code.
    explicit ProjectInstaller(std::shared_ptr<GameExit> exit = nullptr) : _exit(std::move(exit)) {}

    void InstallBindings(engine::di::Container& container) override;

    // Installed by every scene installer first: the getter runs when that scene context is
    // built, so it sees the profile that is live at that moment.
    static void InstallSceneBindings(engine::di::Container& container);

private:
    std::shared_ptr<GameExit> _exit;
};

}  // namespace game
