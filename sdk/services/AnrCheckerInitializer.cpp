/*
 * Builds the watchdog from its settings, starts it and binds it as IAnrChecker, and stops it at
 * shutdown. Initialize resolves the settings, takes the factory set earlier or the desktop one,
 * and binds the checker once it has started. The factory and the heartbeat hook live in one static
 * state, so a custom factory must be set before Initialize.
 */
#include "sdk/services/AnrCheckerInitializer.h"

#include "sdk/services/AnrCheckerDesktop.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/logging/LoggingSettings.h"

#include "engine/core/Application.h"
#include "engine/core/HookHandle.h"

#include <fmt/format.h>

#include <exception>

namespace sdk {
namespace {

struct HookState {
    AnrChecker::PlatformFactory factory;
    engine::HookHandle heartbeat;
};

// A function-local static is built on first use, so it does not depend on the order of static
// initialization across files.
HookState& State() {
    static HookState state;
    return state;
}

}  // namespace

void AnrCheckerInitializer::SetPlatformFactory(AnrChecker::PlatformFactory factory) {
    State().factory = std::move(factory);
}

CheckerSettings AnrCheckerInitializer::ResolveSettings(bool& enabled) {
    enabled = true;
    CheckerSettings settings;
    // Without a settings asset the watchdog is enabled with default settings. The logging choice
    // is applied on top in both cases.
    if (AnrCheckerSettings::DoesInstanceExist()) {
        const auto& asset = AnrCheckerSettings::Instance();
        enabled = asset.IsEnabled;
        settings = asset.CheckerSettings;
    }
    settings.EnableLogging(LoggingSettings::Instance().IsExternalSdkInfoLogEnabled(&Quorlane::Prefs()));
    return settings;
}

std::shared_ptr<IAnrCheckerPlatform> AnrCheckerInitializer::CreateDesktopPlatform(
    const CheckerSettings& settings, const std::filesystem::path& dataFolder) {
    AnrCheckerDesktop::Host host;
    host.dataFolder = dataFolder;
    // A negative limit selects the default, while 0 is kept and gives reports without frames.
    const int maxLines = settings.MaxLinesNumberForStackTraceCache < 0
                             ? AnrCheckerConstants::DefaultMaxLinesNumberForStackTraceCache
                             : settings.MaxLinesNumberForStackTraceCache;
    auto desktop = std::make_shared<AnrCheckerDesktop>(
        settings.CheckInterval, settings.CheckTimeout, settings.HealthCheckTimeout, settings.LogLevel,
        settings.UseAutoKilling, settings.UseAutoRestart, settings.LogAllThreads, maxLines, nullptr, nullptr, host);
    // The calling thread becomes the watched one, so this must run on the thread that runs the
    // frame hooks.
    desktop->setContext();
    if (engine::Application* app = Quorlane::App()) {
        // The weak pointer keeps the hook from extending the platform's life; once it is gone, the
        // hook does nothing.
        std::weak_ptr<AnrCheckerDesktop> weak = desktop;
        State().heartbeat = app->AddStageHook(engine::FrameStage::PlatformEvents, [weak] {
            if (auto alive = weak.lock()) alive->Beat();
        });
    }
    return desktop;
}

void AnrCheckerInitializer::Initialize(const std::filesystem::path& dataFolder) {
    try {
        bool enabled = true;
        const CheckerSettings settings = ResolveSettings(enabled);
        if (!enabled) return;
        AnrChecker::PlatformFactory factory = State().factory;
        if (!factory) {
            factory = [dataFolder](const CheckerSettings& s) { return CreateDesktopPlatform(s, dataFolder); };
        }
        auto checker = std::make_shared<AnrChecker>(settings, factory);
        // No platform means the factory gave none or another checker holds the slot; either way
        // nothing is bound.
        if (!checker->HasPlatform()) return;
        checker->StartChecking();
        Quorlane::ServiceLocator().Bind<IAnrChecker>().FromInstance(checker);
    } catch (const std::exception& e) {
        // A standard exception ends here as a log entry, so the caller carries on without a
        // watchdog.
        Quorlane::Logger().LogError(fmt::format("[Anr Checker] The watchdog could not start: {}", e.what()));
    }
}

void AnrCheckerInitializer::Shutdown() {
    State().heartbeat.Remove();
    auto& locator = Quorlane::ServiceLocator();
    // Nothing is bound when the watchdog was disabled or failed to start.
    if (!locator.IsBound<IAnrChecker>()) return;
    // For the desktop platform this joins the thread and deletes the kept report, so a normal exit
    // leaves none for the next start.
    if (auto checker = locator.Resolve<IAnrChecker>()) checker->StopChecking();
}

}  // namespace sdk
