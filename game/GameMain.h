#pragma once
// The game's composition root: the one call main makes to put Mowland into an engine
// Application. It loads the designers' configuration (refusing bad data), registers every
// scene, owns the project context (built when the splash scene first needs it) and starts the
// splash scene; the scene sequence takes it from there.
//
//   auto game = game::GameMain::Install(app, {.ui = &ui});   // throws game::GameDataError
//   app.Run();
//   return game->ExitCode();

#include "game/scenes/ScenePalette.h"
#include "sdk/core/QuorlaneEnvironment.h"
#include "ui/privacy/EConsentAnswer.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {
class Application;
class IPrefs;
class Scene;
class Input;
class TweenDriver;
class UiLayer;
namespace di {
class Container;
class ProjectContext;
}  // namespace di
namespace ecs {
class EcsFrameDriver;
class World;
}  // namespace ecs
namespace rx {
class RxFrameDriver;
}  // namespace rx
}  // namespace engine

namespace game {

class GameExit;
class GameScenes;
struct RootConfig;

// The designers' data cannot be used: the message names every bad file and field.
class GameDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct GameOptions {
    // Folder holding config/ and the other designer assets; empty: the engine's assets root.
    std::filesystem::path assetsDir;
    // The persistent data folder.
    std::filesystem::path dataDir;
    // The key-value store the profile is saved in (main opens it in the data folder and hands
    // the same object to the SDK); null: the SDK's store.
    engine::IPrefs* prefs = nullptr;
    bool headless = false;
    // The UI layer the splash, loading pictures and veil draw through; null draws nothing.
    engine::UiLayer* ui = nullptr;
    // The player's input the on-screen joystick reads; null leaves the stick still.
    const engine::Input* input = nullptr;
    // Who answers the privacy window and the consent forms: the player (Ask) or the run itself.
    // Games built inside tests have no player.
    EConsentAnswer consent = EConsentAnswer::Accept;
    // What the publisher SDK runs on (prefs, app events, network); its Application defaults to
    // the one the game is installed into.
    sdk::QuorlaneEnvironment sdk;
    // Tests: runs on each game scene right after it is built, before it wakes.
    std::function<void(engine::Scene&)> afterSceneBuild;
};

class GameMain {
public:
    // Name of the scene that holds project-lifetime objects (it is never unloaded).
    static constexpr const char* ProjectSceneName = "Project";

    // Loads the configuration and registers the scenes; GameDataError on bad designer data.
    GameMain(engine::Application& app, GameOptions options);
    // As above, with a configuration already loaded (tests).
    GameMain(engine::Application& app, GameOptions options, std::shared_ptr<RootConfig> config);
    ~GameMain();
    GameMain(const GameMain&) = delete;
    GameMain& operator=(const GameMain&) = delete;

    // Starts the run: hands the SDK its environment and requests the splash scene's load.
    void Start();
    // Construct and Start in one call.
    static std::unique_ptr<GameMain> Install(engine::Application& app, GameOptions options);

    // The project context's container, built on first call (the splash screen makes that call
    // once the SDK is ready).
    engine::di::Container& ProjectContainer();
    bool HasProjectContext() const { return _project != nullptr; }
    const RootConfig& Config() const { return *_config; }

    // 0 unless the game gave up (then also a message for the user).
    int ExitCode() const;
    std::string ExitMessage() const;

private:
    static std::shared_ptr<RootConfig> LoadConfig(const GameOptions& options);
    // The scenes' light and colours, from the same assets folder as the configuration.
    static ScenePalette LoadPalette(const GameOptions& options);
    static void CheckConfig(const RootConfig& config);
    void ConfigureRemoteConfig();
    void ConfigureConsent();

    engine::Application& _app;
    GameOptions _options;
    std::shared_ptr<RootConfig> _config;
    std::shared_ptr<GameExit> _exit;
    // The run's frame scheduler and dispatcher (frame stage 4) and its entity world with the hay
    // systems (stage 3); the project context binds them. Declared before the contexts, so they
    // outlive every service that holds them.
    std::unique_ptr<engine::rx::RxFrameDriver> _rx;
    std::shared_ptr<engine::ecs::World> _world;
    std::unique_ptr<engine::ecs::EcsFrameDriver> _ecs;
    // Every tween of the run (flights of hay, goods, coins and reward labels), frame stage 6.
    std::unique_ptr<engine::TweenDriver> _tweens;
    std::unique_ptr<GameScenes> _scenes;
    engine::Scene* _projectScene = nullptr;
    std::unique_ptr<engine::di::ProjectContext> _project;
};

}  // namespace game
