/*
 * Runs the registered modules one after another, each as its own routine under a time limit, so
 * that one which throws or never finishes does not keep the others from starting. Registration and
 * activity settings come first; InitializeAllModules then walks a snapshot of them, RunModule
 * polls each routine and reports through a shared outcome, and progress events go out between
 * modules. Post-initialization follows the walk, and only after it is the whole marked as
 * initialized.
 */
#include "sdk/core/startup/ModulesInitializer.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/logging/Logger.h"
#include "sdk/core/settings/CoreModuleSettings.h"
#include "sdk/core/startup/IInitObserver.h"
#include "sdk/core/utils/IRoutineRunner.h"

#include <fmt/format.h>
#include <exception>

namespace sdk {
namespace {

// Owned jointly by the wrapper routine and the waiting RunModule, so the flag stays valid
// whichever of them ends first.
struct ModuleRun {
    bool completed = false;
};

// The module's routine as a child, so that its normal end is seen apart from an exception
// (which ends this wrapper too, before `completed` is set).
engine::Routine Guard(engine::Routine inner, std::shared_ptr<ModuleRun> run) {
    co_await std::move(inner);
    run->completed = true;
}

}  // namespace

void ModulesInitializer::ResolveDependencies(IServiceLocator& locator) {
    _locator = &locator;
    _logger = locator.Resolve<ILogger>();
}

bool ModulesInitializer::AddInitializer(std::shared_ptr<IModuleInitializer> initializer) {
    // Modules may be added before ResolveDependencies has supplied a logger, so the SDK-wide one
    // stands in.
    ILogger& log = _logger ? *_logger : Quorlane::Logger();
    if (_initialized) {
        log.LogError("Cannot add module initializer, when modules already initialized.");
        return false;
    }
    if (!initializer) {
        log.LogError("Initializer cannot be null.");
        return false;
    }
    // Read before the pointer is moved into the map, after which `initializer` is empty.
    const ModuleType module = initializer->Module();
    if (_initializers.count(module) > 0) {
        log.LogError(fmt::format("{} initializer already added!", engine::EnumName(module)));
        return false;
    }
    _initializers.emplace(module, std::move(initializer));
    return true;
}

// Refuses only when the module's own initializer reports that it is initialized. A module without
// an initializer can be switched off in advance, and the setting is still there when it is
// registered.
bool ModulesInitializer::TrySetModuleActive(ModuleType module, bool active) {
    auto it = _initializers.find(module);
    if (it != _initializers.end() && it->second->IsInitialized()) return false;
    _moduleActivity[module] = active;
    return true;
}

bool ModulesInitializer::IsModuleInitialized(ModuleType module) const {
    auto it = _initializers.find(module);
    return it != _initializers.end() && it->second->IsInitialized();
}

// Modules run by default: only an explicit false in the activity map holds one back.
bool ModulesInitializer::IsModuleNeedInitialization(ModuleType module) const {
    auto it = _moduleActivity.find(module);
    return it == _moduleActivity.end() || it->second;
}

float ModulesInitializer::ModuleTimeout() const {
    if (_timeoutOverride) return *_timeoutOverride;
    return CoreModuleSettings::Instance().ModuleInitializationTimeout;
}

engine::Routine ModulesInitializer::InitializeAllModules() {
    // A second call, during the run or after it, ends at once and does not wait for the first to
    // finish.
    if (_initialized || _running) co_return;
    _running = true;
    ILogger& log = _logger ? *_logger : Quorlane::Logger();
    std::shared_ptr<IInitObserver> observer = _locator ? _locator->Resolve<IInitObserver>() : nullptr;

    // A snapshot: registration is closed once this runs, but keep the walk independent of it.
    std::vector<std::shared_ptr<IModuleInitializer>> ordered;
    for (const auto& [type, initializer] : _initializers) ordered.push_back(initializer);
    const float step = ordered.empty() ? 0.0f : 1.0f / static_cast<float>(ordered.size());
    float progress = 0.0f;

    for (const auto& initializer : ordered) {
        const ModuleType module = initializer->Module();
        // Activity is checked when the module's turn comes, so an earlier module can still switch
        // off a later one.
        if (initializer->IsInitialized() || !IsModuleNeedInitialization(module)) continue;
        const float start = observer ? observer->CurrentTime() : 0.0f;
        log.LogInfo(fmt::format("{} Module Initialization", engine::EnumName(module)));

        auto outcome = std::make_shared<ModuleOutcome>();
        co_await RunModule(*initializer, outcome);
        // Recorded for failed and timed-out modules as well, so the time they cost shows up in the
        // start-up figures.
        if (observer) observer->SetModuleInitTime(module, start);

        // A module left behind still moves the bar, but is not reported as initialized.
        progress += step;
        _moduleInitializationProgress.Invoke(progress);
        if (outcome->ended) _onModuleInitialized.Invoke(module);
    }
    // Skipped modules add no step, so the sum can stop short: with four modules and one switched
    // off, the loop ends at 0.75.
    _moduleInitializationProgress.Invoke(1.0f);

    // Goes over the whole snapshot, including modules that were skipped, failed or timed out, so
    // PostInitialize must not assume that Initialize succeeded.
    for (const auto& initializer : ordered) {
        try {
            initializer->PostInitialize();
        } catch (const std::exception& e) {
            log.LogError(fmt::format("{} module post-initialization failed: {}",
                                     engine::EnumName(initializer->Module()), e.what()));
        }
    }
    _initialized = true;
    _running = false;
}

engine::Routine ModulesInitializer::RunModule(IModuleInitializer& initializer, std::shared_ptr<ModuleOutcome> outcome) {
    ILogger& log = _logger ? *_logger : Quorlane::Logger();
    const std::string name = engine::EnumName(initializer.Module());
    std::shared_ptr<IRoutineRunner> runner = _locator ? _locator->Resolve<IRoutineRunner>() : nullptr;
    if (!runner) {
        log.LogError(fmt::format("{} module cannot start: no routine runner", name));
        co_return;
    }

    engine::Routine routine;
    // Covers only a throw from the call itself. An exception from the routine's body ends the
    // Guard wrapper instead, and is recognised below by a handle that no longer runs while
    // `completed` is still false.
    try {
        routine = initializer.Initialize();
    } catch (const std::exception& e) {
        log.LogError(fmt::format("{} module initialization failed: {}; going on with the next module", name, e.what()));
        co_return;
    }

    auto run = std::make_shared<ModuleRun>();
    engine::RoutineHandle handle = runner->Run(Guard(std::move(routine), run));
    const float timeout = ModuleTimeout();
    double elapsed = 0.0;
    double last = Quorlane::RealtimeSinceStartup();
    bool timedOut = false;
    co_await engine::WaitUntil([&] {
        // Completion is tested before the clock, so a module that has finished by the poll at
        // which its time would run out still counts as ended.
        if (run->completed || !handle.IsRunning()) return true;
        const double now = Quorlane::RealtimeSinceStartup();
        // Time the player spends on a privacy or consent screen is theirs, not the module's.
        if (_playerWaits == 0) elapsed += now - last;
        // Moves on during a player wait too, or the whole wait would be charged on the first poll
        // after it. Polls at 10 s, 12 s (player waiting) and 13 s add 1 s, not 3 s.
        last = now;
        if (timeout > 0.0f && elapsed >= timeout) {
            timedOut = true;
            return true;
        }
        return false;
    });

    if (timedOut) {
        // Stopped so that the late routine does not go on running beside the next module.
        handle.Stop();
        log.LogError(fmt::format("{} module initialization did not finish in {} s; going on with the next module", name,
                                 timeout));
    } else if (!run->completed) {
        log.LogError(
            fmt::format("{} module initialization failed with an exception; going on with the next module", name));
    } else {
        outcome->ended = true;
    }
}

}  // namespace sdk
