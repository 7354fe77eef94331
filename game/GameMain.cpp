#include "game/GameMain.h"

#include "core/config/RootConfig.h"
#include "core/config/RootConfigLoader.h"
#include "core/startup/GameExit.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/di/ProjectContext.h"
#include "engine/ecs/EcsFrameDriver.h"
#include "engine/ecs/World.h"
#include "engine/input/Input.h"
#include "engine/rx/RxFrameDriver.h"
#include "engine/serial/Assets.h"
#include "engine/tween/TweenDriver.h"
#include "engine/ui/UiSystem.h"
#include "game/bindings/FarmBindings.h"
#include "game/bindings/UiBindings.h"
#include "game/installers/ConfigsInstaller.h"
#include "game/installers/EmployeeInstaller.h"
#include "game/installers/ProjectInstaller.h"
#include "game/scenes/GameScenes.h"
#include "hero/fx/HeroBoostFx.h"
#include "hero/prefab/HeroPrefab.h"
#include "sdk/ads/AdvertisingModule.h"
#include "sdk/ads/desktop/DesktopMediation.h"
#include "sdk/analytics/AnalyticsModule.h"
#include "sdk/core/Quorlane.h"
#include "sdk/core/utils/RemoteDataRegistry.h"
#include "sdk/providers/applovin/AppLovinMediator.h"
#include "sdk/providers/appmetrica/AppMetricaInstaller.h"
#include "sdk/providers/appsflyer/AppsFlyerInstaller.h"
#include "sdk/providers/appsflyer/AppsFlyerPurchases.h"
#include "sdk/providers/crosspromo/CrossPromoMediator.h"
#include "sdk/providers/firebase/FirebaseInstaller.h"
#include "sdk/providers/gameanalytics/GameAnalyticsInstaller.h"
#include "sdk/providers/vantric/VantricAnalyticsInstaller.h"
#include "sdk/remoteconfig/FirebaseRemoteConfigService.h"
#include "sdk/remoteconfig/LocalRemoteConfigClient.h"
#include "sdk/remoteconfig/RemoteConfigModule.h"
#include "sdk/remoteconfig/RemoteConfigSettingsApplier.h"
#include "sdk/services/AnrCheckerInitializer.h"
#include "sdk/services/consent/AdMobConsentManager.h"
#include "sdk/services/consent/DesktopUserMessagingPlatform.h"
#include "sdk/services/eventfilters/RemoteAnalyticsConfiguration.h"
#include "sdk/services/privacy/PrivacyPolicyService.h"
#include "services/RemoteConfig.h"
#include "ui/privacy/ConsentForm.h"
#include "ui/privacy/PrivacyWindow.h"
#include "ui/widgets/UiSprites.h"
#include "world/hay/HayBindings.h"

#include <fmt/format.h>

namespace game {

GameMain::GameMain(engine::Application& app, GameOptions options) : GameMain(app, options, LoadConfig(options)) {}

GameMain::GameMain(engine::Application& app, GameOptions options, std::shared_ptr<RootConfig> config)
    : _app(app), _options(std::move(options)), _config(std::move(config)), _exit(std::make_shared<GameExit>()) {
    if (!_config) throw GameDataError("No game configuration was given");
    CheckConfig(*_config);
    _rx = std::make_unique<engine::rx::RxFrameDriver>(_app);
    _world = std::make_shared<engine::ecs::World>();
    CreateHaySystems(*_world);
    _ecs = std::make_unique<engine::ecs::EcsFrameDriver>(_app, *_world);
    _tweens = std::make_unique<engine::TweenDriver>(_app);
    RegisterFarmTemplates(_app.Prefabs(), *_config->Farm);
    EmployeeInstaller::RegisterTemplate(_app.Prefabs(), *_config->Employee);
    RegisterUiTemplates(_app.Prefabs(), *_config->Prefab);
    _scenes = std::make_unique<GameScenes>(
        _app, _config, [this]() -> engine::di::Container& { return ProjectContainer(); }, _options.ui, _options.input,
        LoadPalette(_options));
    if (_options.afterSceneBuild) _scenes->SetAfterBuild(_options.afterSceneBuild);
    _scenes->RegisterAll();
}

GameMain::~GameMain() {
    // The watchdog's thread ends before anything it could report on goes.
    if (!_options.dataDir.empty()) sdk::AnrCheckerInitializer::Shutdown();
    if (_project) _project->Dispose();
}

std::unique_ptr<GameMain> GameMain::Install(engine::Application& app, GameOptions options) {
    auto game = std::make_unique<GameMain>(app, std::move(options));
    game->Start();
    return game;
}

namespace {

// A boost the hero has no effect for would be applied halfway.
void CheckHeroBoostEffects(const std::filesystem::path& dir, const RootConfig& c, engine::RecordErrors& errors) {
    if (std::string missing = HeroBoostFx::CheckBoosts(*c.Boosts, HeroPrefab::BoostEffects()); !missing.empty())
        errors.Add(ConfigFileOf(dir, "Boosts.json"), {}, missing);
}

}  // namespace

std::shared_ptr<RootConfig> GameMain::LoadConfig(const GameOptions& options) {
    std::filesystem::path root = options.assetsDir.empty() ? engine::Assets::Shared().Root() : options.assetsDir;
    if (root.empty()) throw GameDataError("The game's assets folder was not found (set MOWLAND_ASSETS)");
    try {
        return LoadRootConfig(root / "config", {CheckHeroBoostEffects});
    } catch (const ConfigLoadError& e) {
        throw GameDataError(
            fmt::format("The game's configuration in {} is not valid:\n{}", (root / "config").string(), e.what()));
    }
}

ScenePalette GameMain::LoadPalette(const GameOptions& options) {
    std::filesystem::path root = options.assetsDir.empty() ? engine::Assets::Shared().Root() : options.assetsDir;
    ScenePalette palette;
    engine::RecordErrors errors;
    if (!ScenePalette::Load(root, palette, errors))
        throw GameDataError(fmt::format("The game's look is not valid:\n{}", errors.Joined()));
    return palette;
}

// Values the start-up itself divides by or loads by name; the loader checks each record's shape.
void GameMain::CheckConfig(const RootConfig& config) {
    const ScenesConfig& scenes = *config.Scenes;
    if (scenes.Islands.empty()) throw GameDataError("Scenes.Islands: the island scene list is empty");
    if (scenes.Splash.empty() || scenes.Main.empty() || scenes.Platform.empty())
        throw GameDataError("Scenes: the splash, main and platform scene names must be set");
    if (!(config.Hay->JumpTime > 0.0f)) throw GameDataError("Hay.JumpTime must be above 0 (it sets gravity)");
}

void GameMain::Start() {
    sdk::QuorlaneEnvironment environment = _options.sdk;
    if (!environment.Application) environment.Application = &_app;
    if (!environment.Screen) {
        // The SDK sees the window's real size (the privacy window scales by its shorter side).
        environment.Screen = [&app = _app] {
            sdk::ScreenState state;
            if (const engine::ui::UiSystem* ui = engine::ui::UiSystem::Of(app)) {
                const glm::vec2 size = ui->ScreenSize();
                state.Width = static_cast<int>(size.x);
                state.Height = static_cast<int>(size.y);
                state.EngineOrientation = state.Width > state.Height ? sdk::ScreenOrientation::LandscapeLeft
                                                                     : sdk::ScreenOrientation::Portrait;
            }
            return state;
        };
    }
    sdk::Quorlane::Configure(std::move(environment));
    ConfigureConsent();
    // SDK module hooks. The watchdog keeps its report in the data folder, so only a run with one
    // (the app) starts it; games built inside tests run without.
    if (!_options.dataDir.empty()) sdk::AnrCheckerInitializer::Initialize(_options.dataDir);
    sdk::AnalyticsModuleConfiguration::Configure(_options.dataDir);
    sdk::GameAnalyticsConfiguration::Configure();
    sdk::FirebaseAnalyticsConfiguration::Configure();
    // Attribution through our desktop stand-in for its SDK (nothing leaves the machine).
    sdk::AppsFlyerConfiguration::Configure();
    sdk::AppsFlyerPurchaseConnectorConfiguration::Configure();
    sdk::AppMetricaAnalyticsConfiguration::Configure();
    sdk::VantricAnalyticsConfiguration::Configure();
    ConfigureRemoteConfig();
    // Ads through our desktop stand-in for the mediation SDK (no fill unless its settings give one).
    sdk::AdvertisingConfiguration::Configure();
    sdk::DesktopMediationConfiguration::Configure();
    // The mediation SDK's module installs only when its settings switch it on (shipped off).
    sdk::AppLovinConfiguration::Configure();
    // The publisher's own banners for its other apps, from the local creatives; some draw the
    // interface's art, which is registered before they load.
    UiSprites::Registry();
    sdk::CrossPromoConfiguration::Configure();
    sdk::PrivacyPolicyModuleConfiguration::Configure(sdk::Quorlane::ServiceLocator());
    if (!_projectScene) _projectScene = &_app.Scenes().CreateScene(ProjectSceneName);
    _app.Scenes().LoadSceneAsync(_config->Scenes->Splash);
}

// The consent manager's and the privacy facade's hooks, which come before the first scene, with
// the form the game draws (or the run's own answer) and the privacy window's template.
void GameMain::ConfigureConsent() {
    auto& locator = sdk::Quorlane::ServiceLocator();
    std::shared_ptr<sdk::IConsentFormPresenter> presenter;
    switch (_options.consent) {
        case EConsentAnswer::Ask:
            presenter = std::make_shared<ConsentFormPresenter>();
            break;
        case EConsentAnswer::Accept:
            presenter = std::make_shared<sdk::ScriptedConsentPresenter>(sdk::ScriptedConsentPresenter::Answer::Accept);
            break;
        case EConsentAnswer::Reject:
            presenter = std::make_shared<sdk::ScriptedConsentPresenter>(sdk::ScriptedConsentPresenter::Answer::Reject);
            break;
    }
    locator.Bind<sdk::IConsentFormPresenter>().FromInstance(presenter);
    PrivacyWindow::RegisterTemplate(_options.consent);
    sdk::AdMobConfiguration::Configure(locator);
    sdk::QuorlanePrivacyPolicy::Setup();
}

// The remote configuration's hooks; they only register, so they must run before the splash scene
// starts the SDK. The game's record is registered here: the SDK never knows the game's types.
void GameMain::ConfigureRemoteConfig() {
    auto& locator = sdk::Quorlane::ServiceLocator();
    sdk::RemoteDataRegistry::Register<RemoteConfig>();
    // The stand-in for the cloud service reads remote-config.json in the data folder (none for
    // games built inside tests: they play on the defaults).
    sdk::LocalRemoteConfigClient::Configure(locator, _options.dataDir);
    sdk::FirebaseRemoteConfigConfigurator::Configure(locator);
    sdk::RemoteConfigConfiguration::Configure();
    sdk::RemoteConfigApplier::Configure();
    // The remote event filters and A/B tests follow the remote values.
    sdk::RemoteAnalyticsConfiguration::Configure();
}

engine::di::Container& GameMain::ProjectContainer() {
    if (!_project) {
        if (!_projectScene) _projectScene = &_app.Scenes().CreateScene(ProjectSceneName);
        _project = std::make_unique<engine::di::ProjectContext>(&_app, _projectScene);
        ProjectRuntime runtime;
        runtime.prefs = _options.prefs ? _options.prefs : _options.sdk.Prefs;
        runtime.appEvents = _options.sdk.AppEvents;
        runtime.scheduler = &_rx->Scheduler();
        runtime.world = _world;
        runtime.dataDir = _options.dataDir;
        runtime.keyboard = _options.input ? &_options.input->Keyboard() : nullptr;
        _project->AddInstaller<ProjectInstaller>(_exit, runtime);
        _project->AddInstaller<ConfigsInstaller>(_config);
        _project->Build();
    }
    return _project->GetContainer();
}

int GameMain::ExitCode() const {
    return _exit->Code();
}

std::string GameMain::ExitMessage() const {
    return _exit->Message();
}

}  // namespace game
