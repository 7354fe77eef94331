/*
 * Builds the SDK's shared State on demand and drives start-up from configuration to the
 * initialized event. Configure stores the environment and makes the locator; the first Instance()
 * creates the per-frame services, binds them and attaches an engine object that polls them.
 * Initialize then runs InitializeRoutine, which fills in default bindings, processes the
 * installers, initializes the modules and announces completion. Configure has to come first,
 * because the logger and the services read the environment once, when they are made.
 */
#include "sdk/core/Quorlane.h"

#include "sdk/core/QuorlaneObject.h"
#include "sdk/core/app/AppState.h"
#include "sdk/core/app/AppUtility.h"
#include "sdk/core/app/EngineEventsDispatcher.h"
#include "sdk/core/app/InternetReachabilityService.h"
#include "sdk/core/app/NativeWebPresenter.h"
#include "sdk/core/data/DefaultDataServiceMigrator.h"
#include "sdk/core/data/IDataSaver.h"
#include "sdk/core/data/PlayerPrefsDataSaver.h"
#include "sdk/core/deeplinks/EngineDeepLinkService.h"
#include "sdk/core/localization/LocalizationManager.h"
#include "sdk/core/locator/ServiceLocator.h"
#include "sdk/core/locator/engine_type_names.h"
#include "sdk/core/logging/Logger.h"
#include "sdk/core/logging/LoggerInstaller.h"
#include "sdk/core/logging/LoggingSettings.h"
#include "sdk/core/screen/ScreenOrientationService.h"
#include "sdk/core/screen/ScreenUtility.h"
#include "sdk/core/settings/Settings.h"
#include "sdk/core/settings/SettingsAssets.h"
#include "sdk/core/startup/InitObserver.h"
#include "sdk/core/startup/ModulesInitializer.h"
#include "sdk/core/startup/ModulesInitializerInstaller.h"
#include "sdk/core/userid/UserIdStorage.h"
#include "sdk/core/utils/RoutineRunner.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/MemoryPrefs.h"
#include "engine/platform/Network.h"
#include "engine/rx/MainThreadDispatcher.h"

#include <chrono>

namespace sdk {
namespace {

constexpr std::string_view SdkObjectName = "Quorlane";

struct State {
    QuorlaneEnvironment environment;
    std::unique_ptr<engine::MemoryPrefs> ownedPrefs;
    // Declared ahead of the locator and the services: members are destroyed in reverse order, so
    // this network outlives the reachability source that holds a raw pointer to it.
    std::unique_ptr<engine::Network> ownedNetwork;
    std::shared_ptr<ILogger> logger;
    std::unique_ptr<sdk::ServiceLocator> locator;
    std::shared_ptr<sdk::UserIdStorage> userIdStorage;
    std::shared_ptr<IWebPresenter> webPresenter;
    std::unique_ptr<Quorlane> instance;
    QuorlaneConfiguration configuration;
    float progress = 0.0f;
    bool isInitialized = false;

    // The per-frame services; the engine object only drives them.
    std::shared_ptr<engine::rx::MainThreadDispatcher> dispatcher;
    std::shared_ptr<EngineEventsDispatcher> eventsDispatcher;
    std::shared_ptr<sdk::RoutineRunner> routineRunner;
    std::shared_ptr<ScreenOrientationService> screenService;
    std::shared_ptr<InternetReachabilityService> reachabilityService;
    engine::Ref<engine::GameObject> sdkObject;

    Event<> onInstanceCreated;
    Event<> onInitializationStarted;
    Event<> onInitialized;
    Event<float> initializationProgress;
    Event<ModuleType> moduleInitialized;
};

// The pointer is static rather than the State itself, so ResetForTests can destroy the State and
// the next S() builds a fresh one.
std::unique_ptr<State>& StatePtr() {
    static std::unique_ptr<State> state;
    return state;
}

State& S() {
    auto& state = StatePtr();
    if (!state) state = std::make_unique<State>();
    return *state;
}

// For services the locator must not own the lifetime of (the facade and settings records).
template <typename T>
std::shared_ptr<T> Unowned(T& object) {
    // The empty deleter leaves ownership where it was, so the object must outlive every use of the
    // returned pointer.
    return std::shared_ptr<T>(&object, [](T*) {});
}

}  // namespace

// --- Set-up

void Quorlane::Configure(QuorlaneEnvironment environment) {
    State& s = S();
    // Stored before the locator is made, because making it creates the logger, which reads its
    // level from the environment's Prefs.
    s.environment = std::move(environment);
    // Load-time hook of the core: the engine's deep links, before the first scene.
    auto& locator = ServiceLocator();
    // A second Configure replaces the environment but keeps the service already bound, along with
    // the launch URL that service was given.
    if (!locator.IsBound<IEngineDeepLinkService>()) {
        auto service = std::make_shared<EngineDeepLinkService>(s.environment.LaunchUrl);
        locator.Bind<IEngineDeepLinkService>().FromInstance(service);
        locator.Bind<IDeepLinkService>().AddInstance(service);
    }
}

void Quorlane::ResetForTests() {
    auto& ptr = StatePtr();
    if (!ptr) return;
    State& s = *ptr;
    // Disposed first, because InitializeRoutine, which Initialize starts through this runner,
    // holds references into State and the locator across its waits.
    if (s.routineRunner) s.routineRunner->Dispose();
    if (auto* object = s.sdkObject.Get()) object->Destroy();
    s.sdkObject.Reset();
    AppState::Dispose();
    s.instance.reset();
    // Disposed while s.locator is still set, so a service that asks for the locator during its own
    // teardown gets this one instead of creating another.
    if (s.locator) s.locator->Dispose();
    s.locator.reset();
    s.webPresenter.reset();
    s.userIdStorage.reset();
    s.dispatcher.reset();
    s.eventsDispatcher.reset();
    s.routineRunner.reset();
    s.screenService.reset();
    s.reachabilityService.reset();
    // Ends the life of `s`, and with it the logger, the fallback prefs and the event handlers;
    // nothing below may touch them.
    ptr.reset();
    SettingsAssets::ResetAll();
}

// --- Parts

sdk::ServiceLocator& Quorlane::ServiceLocator() {
    State& s = S();
    if (s.locator) return *s.locator;
    // Stored before it is filled, so a nested ServiceLocator() call made during the set-up below
    // returns this locator and does not start a second one.
    s.locator = std::make_unique<sdk::ServiceLocator>();
    auto& locator = *s.locator;
    locator.Bind<IAppUtility>().AsSingleton<AppUtility>(true);
    auto settings = std::make_shared<LoggingSettings>(LoggingSettings::Instance());
    // Called for its side effect: it fills s.logger, which the next line would otherwise pass on
    // as null.
    Logger();
    locator.AddInstaller(std::make_shared<LoggerInstaller>(settings, s.logger));
    locator.AddInstaller(std::make_shared<ModulesInitializerInstaller>());
    locator.Bind<ILocalizationManager>().AsSingleton<LocalizationManager>(true);
    // One object stands behind both the reading and the setting interface, so an id written
    // through one is seen through the other.
    s.userIdStorage = std::make_shared<sdk::UserIdStorage>();
    locator.Bind<IUserIdStorage>().FromInstance(s.userIdStorage);
    locator.Bind<IUserIdStorageSetter>().FromInstance(s.userIdStorage);
    return locator;
}

ILogger& Quorlane::Logger() {
    State& s = S();
    // The level is read only when the logger is created; the logger then stays until the State is
    // reset.
    if (!s.logger) s.logger = std::make_shared<sdk::Logger>(LoggingSettings::Instance().CurrentLogLevel(&Prefs()));
    return *s.logger;
}

std::shared_ptr<IUserIdStorage> Quorlane::UserIdStorage() {
    State& s = S();
    // The storage is created together with the locator, so a null here means that no locator
    // exists yet, and the call below makes both.
    if (s.userIdStorage) return s.userIdStorage;
    return ServiceLocator().Resolve<IUserIdStorage>();
}

std::shared_ptr<IWebPresenter> Quorlane::WebPresenter() {
    State& s = S();
    // Only a successful resolve is cached. A null result is tried again on the next call, which
    // matters because the default presenter is bound in InitializeRoutine.
    if (!s.webPresenter) s.webPresenter = ServiceLocator().Resolve<IWebPresenter>();
    return s.webPresenter;
}

std::shared_ptr<IModulesInitializer> Quorlane::ModulesInitializer() {
    return ServiceLocator().Resolve<IModulesInitializer>();
}

const sdk::Settings* Quorlane::Settings() {
    return sdk::Settings::Instance();
}

QuorlaneConfiguration& Quorlane::Configuration() {
    return S().configuration;
}

// An application given in the environment wins over the engine's current one. The result can be
// null, and callers here check for that.
engine::Application* Quorlane::App() {
    State& s = S();
    return s.environment.Application ? s.environment.Application : engine::Application::Current();
}

engine::IPrefs& Quorlane::Prefs() {
    State& s = S();
    if (s.environment.Prefs) return *s.environment.Prefs;
    // The fallback is created once and kept in State. Values written to it are not carried over if
    // a later Configure supplies its own Prefs.
    if (!s.ownedPrefs) s.ownedPrefs = std::make_unique<engine::MemoryPrefs>();
    return *s.ownedPrefs;
}

double Quorlane::RealtimeSinceStartup() {
    if (engine::Application* app = App()) return app->GetTime().Realtime();
    // Without an application, time counts from the first call that gets here, so that call returns
    // about 0. This origin is unrelated to the application's clock, so values from the two must
    // not be compared.
    static const auto origin = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count();
}

// Returns the living SDK object or makes a new one; null means there is no application to hold it.
engine::GameObject* Quorlane::SdkObject() {
    State& s = S();
    // An object waiting to be destroyed counts as gone, so a replacement is built at once.
    if (auto* alive = s.sdkObject.Get(); alive != nullptr && !alive->IsPendingDestroy()) return alive;
    engine::Application* app = App();
    if (app == nullptr) return nullptr;

    // Its own scene, which no scene sequence of the game unloads: the object survives scene loads.
    engine::SceneManager& scenes = app->Scenes();
    engine::Scene* scene = scenes.GetSceneByName(SdkObjectName);
    if (scene == nullptr || !scene->IsLoaded()) {
        // The active scene is remembered and restored, so that creating the SDK's scene cannot
        // leave it active and collecting the game's new objects.
        engine::Scene* active = scenes.ActiveScene();
        scene = &scenes.CreateScene(std::string(SdkObjectName));
        if (active != nullptr) scenes.SetActiveScene(*active);
    }
    engine::GameObject& object = scene->CreateGameObject(std::string(SdkObjectName));

    // The hooks hold weak pointers: the engine object does not keep the services alive, and a hook
    // that fires after ResetForTests finds nothing and does nothing. They capture the services as
    // they are now, so the constructor fills those in before it calls SdkObject().
    std::weak_ptr<engine::rx::MainThreadDispatcher> dispatcher = s.dispatcher;
    std::weak_ptr<InternetReachabilityService> reachability = s.reachabilityService;
    std::weak_ptr<ScreenOrientationService> screen = s.screenService;
    std::weak_ptr<EngineEventsDispatcher> events = s.eventsDispatcher;
    // Reachability is polled before the dispatcher drains, so work that the poll posts is already
    // queued for the same pass.
    object.AddComponent<QuorlaneObject>(QuorlaneObject::Hooks{[reachability, dispatcher] {
                                                                  if (auto r = reachability.lock()) r->Poll();
                                                                  if (auto d = dispatcher.lock()) d->Drain();
                                                              },
                                                              [screen] {
                                                                  if (auto sc = screen.lock()) sc->Poll();
                                                              },
                                                              [events] {
                                                                  if (auto e = events.lock()) e->NotifyDestroyed();
                                                              }});
    s.sdkObject = engine::Ref<engine::GameObject>(object);
    // A re-created object starts a new app-state watch (the old one ended with the old object).
    if (s.eventsDispatcher) AppState::Initialize(*s.eventsDispatcher);
    return &object;
}

// --- Singleton

Quorlane& Quorlane::Instance() {
    State& s = S();
    if (!s.instance) {
        // s.instance is set only after the constructor returns, so nothing the constructor reaches
        // may call Instance(), or it would start building a second one. The event comes after the
        // assignment, so its handlers may call Instance() freely.
        s.instance.reset(new Quorlane());
        s.onInstanceCreated.Invoke();
    }
    return *s.instance;
}

Quorlane::Quorlane() {
    State& s = S();
    auto& locator = ServiceLocator();
    // Set up before the services below, so that the start time covers the creation of those
    // services too.
    _initObserver = std::make_shared<InitObserver>([] { return RealtimeSinceStartup(); });
    locator.Bind<IInitObserver>().FromInstance(_initObserver);
    _initObserver->InitStarted();
    _initStartTime = _initObserver->CurrentTime();

    s.dispatcher = std::make_shared<engine::rx::MainThreadDispatcher>();
    s.eventsDispatcher = std::make_shared<EngineEventsDispatcher>(s.environment.AppEvents);
    engine::Network* network = s.environment.Network;
    if (!network) {
        // No network handed in: the engine's stand-in, which MOWLAND_OFFLINE=1 takes offline.
        if (!s.ownedNetwork) s.ownedNetwork = std::make_unique<engine::Network>(engine::Network::FromEnvironment());
        network = s.ownedNetwork.get();
    }
    // The source captures a raw pointer, so a network passed in through the environment must
    // outlive this service.
    s.reachabilityService = std::make_shared<InternetReachabilityService>(
        InternetReachabilityService::Source([network] { return network->Reachability(); }));
    // Without a screen source the service is given a default ScreenState on each poll, so it sees
    // no change.
    s.screenService = std::make_shared<ScreenOrientationService>(
        s.environment.Screen ? s.environment.Screen : ScreenOrientationService::Source([] { return ScreenState{}; }));
    // A missing application does not stop construction, but no IRoutineRunner is bound, and
    // Initialize later stops with an error for that reason.
    if (engine::Application* app = App()) {
        s.routineRunner = std::make_shared<sdk::RoutineRunner>(app->Routines());
    } else {
        Logger().LogError("Quorlane: no engine application; the SDK cannot run routines");
    }

    // State's unique_ptr already owns this object; an owning shared_ptr here would delete it a
    // second time.
    locator.Bind<Quorlane>().FromInstance(Unowned(*this));
    locator.Bind<engine::rx::MainThreadDispatcher>().FromInstance(s.dispatcher);
    locator.Bind<IEngineEventsDispatcher>().FromInstance(s.eventsDispatcher);
    if (s.routineRunner) locator.Bind<IRoutineRunner>().FromInstance(s.routineRunner);
    locator.Bind<IScreenOrientationService>().FromInstance(s.screenService);
    locator.Bind<IInternetReachabilityService>().FromInstance(s.reachabilityService);
    locator.Bind<ScreenUtility>().AsSingleton<ScreenUtility>(true);

    AppState::Initialize(*s.eventsDispatcher);
    SdkObject();
}

Quorlane::~Quorlane() = default;

// --- Start-up

bool Quorlane::IsInitialized() {
    return S().isInitialized;
}

float Quorlane::CurrentInitializationProgress() {
    return S().progress;
}

void Quorlane::SetCurrentInitializationProgress(float value) {
    State& s = S();
    // Stored before the event, so a handler that reads CurrentInitializationProgress() sees the
    // same value it was passed.
    s.progress = value;
    s.initializationProgress.Invoke(value);
}

Event<>& Quorlane::OnInstanceCreated() {
    return S().onInstanceCreated;
}
Event<>& Quorlane::OnInitializationStarted() {
    return S().onInitializationStarted;
}
Event<>& Quorlane::OnInitialized() {
    return S().onInitialized;
}
Event<float>& Quorlane::InitializationProgress() {
    return S().initializationProgress;
}
Event<ModuleType>& Quorlane::ModuleInitialized() {
    return S().moduleInitialized;
}

// Runs the action at once if start-up is complete, otherwise when it completes. A queued action
// runs once, since the handler list is cleared after the event; an empty action is ignored.
void Quorlane::InvokeAfterInitialize(std::function<void()> action) {
    if (!action) return;
    if (IsInitialized()) {
        action();
        return;
    }
    OnInitialized().Add(std::move(action));
}

void Quorlane::Initialize() {
    if (IsInitialized()) {
        Logger().LogWarning("Quorlane already initialized");
        return;
    }
    // The instance must exist before the runner is resolved, because its constructor is what binds
    // IRoutineRunner.
    Quorlane& instance = Instance();
    auto runner = ServiceLocator().Resolve<IRoutineRunner>();
    if (!runner) {
        Logger().LogError("Quorlane cannot start: no routine runner (no engine application)");
        return;
    }
    runner->Run(instance.InitializeRoutine());
}

// For callers that await start-up in a routine of their own; unlike Initialize, it does not need a
// bound runner.
engine::Routine Quorlane::InitializeEnumerator() {
    if (IsInitialized()) {
        Logger().LogWarning("Quorlane already initialized");
        co_return;
    }
    co_await Instance().InitializeRoutine();
}

engine::Routine Quorlane::InitializeRoutine() {
    if (_initializationInvoked) {
        Logger().LogWarning("Quorlane initialization has already begun");
        co_await engine::WaitUntil([] { return !IsInitialized(); });
        co_return;
    }
    State& s = S();
    auto& locator = ServiceLocator();
    // Bound before the started event, so handlers of that event can already resolve a presenter.
    // One bound by the game beforehand is kept.
    if (!locator.Resolve<IWebPresenter>()) {
        locator.Bind<IWebPresenter>().FromInstance(std::make_shared<NativeWebPresenter>());
    }
    // There is no wait between the check at the top and this line, so two routines cannot both get
    // past the check.
    _initializationInvoked = true;
    s.onInitializationStarted.Invoke();
    s.onInitializationStarted.Clear();

    // These defaults come after the started event, so a handler of that event can bind its own
    // saver or migration and have it kept.
    if (!locator.IsBound<IDataSaver>()) locator.Bind<IDataSaver>().AsSingleton<PlayerPrefsDataSaver>(true);
    if (!locator.IsBound<IDataServiceMigration>())
        locator.Bind<IDataServiceMigration>().FromInstance(std::make_shared<DefaultDataServiceMigrator>());

    // Must precede the ModulesInitializer() call below, since the initializer's own binding comes
    // from one of these installers.
    locator.ProcessInstallers();
    // The start time passed here was read in the constructor, not when this routine began.
    _initObserver->SetModuleInitTime(ModuleType::Core, _initStartTime);
    SetCurrentInitializationProgress(INITIALIZATION_PROGRESS_BEFORE_MODULES_INIT);

    auto modules = ModulesInitializer();
    if (modules) {
        // Quorlane.ModuleInitialized as it is now: later handlers are not called.
        auto handlers = s.moduleInitialized.Handlers();
        modules->OnModuleInitialized().Add([handlers](ModuleType module) {
            for (const auto& handler : handlers) handler(module);
        });
        // Maps the modules' progress from 0..1 onto what is left of the bar. If the core's share
        // were 0.2, a module progress of 0.5 would report 0.2 + 0.8 * 0.5 = 0.6, and 1 would
        // report 1.
        modules->ModuleInitializationProgress().Add([](float p) {
            SetCurrentInitializationProgress(INITIALIZATION_PROGRESS_BEFORE_MODULES_INIT +
                                             (1.0f - INITIALIZATION_PROGRESS_BEFORE_MODULES_INIT) * p);
        });
        co_await modules->InitializeAllModules();
    } else {
        Logger().LogError("Quorlane: no modules initializer bound; no module is initialized");
    }
    // Puts a frame between the end of the modules and the completion event, even when there was no
    // initializer to wait for.
    co_await engine::NextFrame();

    // Handlers of this last progress value still see IsInitialized() return false; code that needs
    // a ready SDK should use OnInitialized.
    SetCurrentInitializationProgress(1.0f);
    _initObserver->InitCompleted();
    // Set before the event, so a handler that calls InvokeAfterInitialize has its action run at
    // once. If it were set later, that action would join the list that is cleared below and could
    // be lost.
    s.isInitialized = true;
    s.onInitialized.Invoke();
    s.onInitialized.Clear();
}

}  // namespace sdk
