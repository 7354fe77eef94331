#pragma once
// The SDK's static facade, the one global the game's design allows. It owns the SDK's locator,
// logger and user-id storage and a persistent engine object ("Quorlane") that carries the SDK's
// per-frame work, and it runs the start-up: installers by priority, then every module in
// ModuleType order, progress 0.1 -> 1.0, then OnInitialized. The game only uses
// Initialize, IsInitialized, InvokeAfterInitialize and ServiceLocator.
//
// Start-up, frame by frame (frame N runs Initialize): installers run and progress is 0.1 in N;
// each module's routine then runs to its end; one frame after the modules initializer ended
// (one frame after its own end, as a nested routine) progress is 1.0 and OnInitialized fires.
// With no modules that is frame N+2.

#include "sdk/core/QuorlaneEnvironment.h"
#include "sdk/core/locator/ServiceLocator.h"
#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/logging/ILogger.h"
#include "sdk/core/startup/ModuleType.h"
#include "sdk/core/utils/Event.h"

#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <string_view>

namespace engine {
class Application;
class GameObject;
class IPrefs;
}  // namespace engine

namespace sdk {

class IInitObserver;
class IModulesInitializer;
class IUserIdStorage;
class IWebPresenter;
class Settings;

// Handed to module set-up code; nothing in it yet.
struct QuorlaneConfiguration {};

class Quorlane {
public:
    static constexpr std::string_view SDK_VERSION = "3.3.0";
    static constexpr float INITIALIZATION_PROGRESS_BEFORE_MODULES_INIT = 0.1f;

    // --- Set-up (the game's start-up, before the first scene; tests)
    // Also runs the core's load-time hook: the engine deep-link service is bound.
    static void Configure(QuorlaneEnvironment environment);
    // Forgets everything: the next use starts a fresh SDK. Tests only; the game never resets.
    static void ResetForTests();

    // --- What the game uses
    static bool IsInitialized();
    static void Initialize();
    // The start-up for callers that run the routine themselves (same checks as Initialize).
    static engine::Routine InitializeEnumerator();
    // Runs at once when initialized; otherwise once, when OnInitialized fires, in subscription order.
    static void InvokeAfterInitialize(std::function<void()> action);

    // --- Parts (each created on first use)
    static Quorlane& Instance();
    static sdk::ServiceLocator& ServiceLocator();
    static ILogger& Logger();
    static std::shared_ptr<IUserIdStorage> UserIdStorage();
    static std::shared_ptr<IWebPresenter> WebPresenter();
    static std::shared_ptr<IModulesInitializer> ModulesInitializer();
    // The root settings asset, or null when it is absent.
    static const sdk::Settings* Settings();
    static QuorlaneConfiguration& Configuration();
    // The persistent engine object; re-created (with its per-frame driver) if the engine
    // destroyed it. Null when there is no engine application.
    static engine::GameObject* SdkObject();

    // --- Progress
    static float CurrentInitializationProgress();
    static void SetCurrentInitializationProgress(float value);

    // --- Events. OnInitializationStarted and OnInitialized fire once and are cleared after.
    static Event<>& OnInstanceCreated();
    static Event<>& OnInitializationStarted();
    static Event<>& OnInitialized();
    static Event<float>& InitializationProgress();
    // Read once when start-up reaches the modules: handlers added later are not called.
    static Event<ModuleType>& ModuleInitialized();

    // --- Platform
    static engine::Application* App();
    static engine::IPrefs& Prefs();
    // Engine real time since the application started.
    static double RealtimeSinceStartup();

    ~Quorlane();
    Quorlane(const Quorlane&) = delete;
    Quorlane& operator=(const Quorlane&) = delete;

    // The start-up routine itself (Initialize hands it to the SDK's runner).
    engine::Routine InitializeRoutine();
    bool InitializationInvoked() const { return _initializationInvoked; }

private:
    Quorlane();

    std::shared_ptr<IInitObserver> _initObserver;
    float _initStartTime = 0.0f;
    bool _initializationInvoked = false;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::Quorlane);
