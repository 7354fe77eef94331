#pragma once
// The project context's bindings: services that live for the whole run (start-up settings,
// developer switches, the profile manager, the scene sequence, timers). Also the bindings the
// project hands to every scene context, so scenes built after a profile reset get the new profile.

#include "engine/di/Installer.h"

#include <filesystem>
#include <memory>

namespace engine {
class AppEvents;
class IPrefs;
class KeyboardState;
}  // namespace engine
namespace engine::ecs {
class World;
}
namespace engine::rx {
class FrameScheduler;
}

namespace game {

class GameExit;

// What the run's start-up opened for the game; each may be null (tests): the SDK's store is
// used for saves, and no focus or quit is followed.
struct ProjectRuntime {
    engine::IPrefs* prefs = nullptr;
    engine::AppEvents* appEvents = nullptr;
    // The composition root's frame scheduler; null: the context makes and drives its own.
    engine::rx::FrameScheduler* scheduler = nullptr;
    // The default entity world (its systems made by the composition root); null: a new empty one.
    std::shared_ptr<engine::ecs::World> world;
    // The persistent data folder, where the old version kept its save file; empty: none is read.
    std::filesystem::path dataDir;
    // The keyboard the developer key bindings read; null: they never see a key.
    const engine::KeyboardState* keyboard = nullptr;
};

class ProjectInstaller final : public engine::di::Installer {
public:
    // `exit` is where a fatal start-up failure is recorded for main's exit code.
    explicit ProjectInstaller(std::shared_ptr<GameExit> exit = nullptr, ProjectRuntime runtime = {})
        : _exit(std::move(exit)), _runtime(runtime) {}

    void InstallBindings(engine::di::Container& container) override;

    // Installed by every scene installer first: the getter runs when that scene context is
    // built, so it sees the profile that is live at that moment.
    static void InstallSceneBindings(engine::di::Container& container);

private:
    std::shared_ptr<GameExit> _exit;
    ProjectRuntime _runtime;
};

}  // namespace game
