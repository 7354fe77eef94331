#pragma once
// The game's scenes: registers the splash, main, platform and every island scene by name with
// the scene manager, and builds each one when it loads (its scene context with the scene's
// installers, then its objects). Contents grow as subsystems land.

#include "farm/trolley/TrolleyLayout.h"
#include "game/scenes/ScenePalette.h"
#include "world/grid/RectInt.h"
#include "world/props/PropLayout.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Application;
class Input;
class PrefabRegistry;
class Scene;
class UiLayer;
namespace di {
class Container;
}
}  // namespace engine

namespace game {

struct GrassBlockData;
struct IslandData;
struct RootConfig;

class GameScenes {
public:
    // The project context's container, built on first use.
    using ProjectContainer = std::function<engine::di::Container&()>;

    // `ui` may be null (tests): the scenes then draw nothing. `input` is what the on-screen
    // joystick reads; null leaves the stick still. `palette`: the light and colours they show.
    GameScenes(engine::Application& app, std::shared_ptr<const RootConfig> config, ProjectContainer project,
               engine::UiLayer* ui, const engine::Input* input, ScenePalette palette);

    void RegisterAll();
    // The grass cell and hay piece templates, unless registered already (RegisterAll calls it).
    static void RegisterTemplates(engine::PrefabRegistry& prefabs);

    // Object names the builders use; tests find objects by them.
    static constexpr const char* ContextObjectName = "SceneContext";
    // The island's grass: the cells are its children; the grass components sit on it.
    static constexpr const char* GrassObjectName = "Grass";
    // The templates the scenes and pools build from (grass types and the hay config name them).
    static constexpr const char* GrassCellTemplate = "GrassCell";
    static constexpr const char* HayTemplate = "Hay";

    // The run's exit code when a scene's context cannot be built (its data lacks a component).
    static constexpr int ContextBuildFailedExitCode = 5;
    // Tests: runs on each game scene right after its builder, before the scene wakes.
    void SetAfterBuild(std::function<void(engine::Scene&)> edit) { _afterBuild = std::move(edit); }

    // The container of a loaded scene's context, or null when the scene or its context is missing.
    static engine::di::Container* SceneContainer(engine::Application& app, const std::string& sceneName);

private:
    void BuildSplash(engine::Scene& scene);
    void BuildMain(engine::Scene& scene);
    void BuildPlatform(engine::Scene& scene);
    void BuildIsland(engine::Scene& scene, int index);
    engine::di::Container& ParentContainer(const std::string& parentScene) const;
    // Ends the run with the error of a scene context that could not be built.
    void FailContext(const std::string& scene, const std::string& error);
    void AddEnvironment(engine::Scene& scene);
    void AddShore(engine::Scene& scene, const IslandData* island);
    void ApplyLook();
    void AddPlatformGround(engine::Scene& scene);
    void AddIslandGround(engine::Scene& scene);
    void AddGrass(engine::Scene& scene, const std::vector<GrassBlockData>& blocks);
    // Returns the whole metres the colour plane lies over, when it draws one.
    std::optional<RectInt> AddGroundColours(engine::Scene& scene, const IslandData& island);
    void FrameIsland(const IslandData& island);

    engine::Application& _app;
    std::shared_ptr<const RootConfig> _config;
    ProjectContainer _project;
    engine::UiLayer* _ui;
    const engine::Input* _input;
    // Where the islands' trolley stations stand; read at the first island build.
    std::unique_ptr<TrolleyLayout> _trolleys;
    std::unique_ptr<PropLayout> _props;
    ScenePalette _palette;
    std::function<void(engine::Scene&)> _afterBuild;
};

}  // namespace game
