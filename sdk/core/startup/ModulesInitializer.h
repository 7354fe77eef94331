#pragma once
// The locator's IModulesInitializer (a lazily made singleton). Module installers register their
// modules here; start-up runs InitializeAllModules once.

#include "sdk/core/locator/IResolvable.h"
#include "sdk/core/startup/IModulesInitializer.h"

#include <map>
#include <memory>
#include <optional>

namespace sdk {

class ILogger;
class IRoutineRunner;

class ModulesInitializer final : public IModulesInitializer, public IResolvable {
public:
    ModulesInitializer() = default;

    void ResolveDependencies(IServiceLocator& locator) override;

    Event<ModuleType>& OnModuleInitialized() override { return _onModuleInitialized; }
    Event<float>& ModuleInitializationProgress() override { return _moduleInitializationProgress; }

    bool AddInitializer(std::shared_ptr<IModuleInitializer> initializer) override;
    bool TrySetModuleActive(ModuleType module, bool active) override;
    bool IsModuleInitialized(ModuleType module) const override;

    engine::Routine InitializeAllModules() override;
    bool IsFinished() const override { return _initialized; }

    void BeginPlayerWait() override { ++_playerWaits; }
    void EndPlayerWait() override {
        if (_playerWaits > 0) --_playerWaits;
    }

    // Seconds of real time a module may run (player waits excluded); <= 0 waits for good.
    // Read from CoreModuleSettings unless set.
    void SetModuleTimeout(float seconds) { _timeoutOverride = seconds; }

private:
    bool IsModuleNeedInitialization(ModuleType module) const;
    float ModuleTimeout() const;
    // How one module's run went, filled in by RunModule for the caller awaiting it.
    struct ModuleOutcome {
        bool ended = false;  // the routine ended by itself (not thrown, not timed out)
    };
    // Runs one module's routine as its own task; ends when it ended, threw or ran out of time.
    engine::Routine RunModule(IModuleInitializer& initializer, std::shared_ptr<ModuleOutcome> outcome);

    std::map<ModuleType, bool> _moduleActivity;
    std::map<ModuleType, std::shared_ptr<IModuleInitializer>> _initializers;
    bool _initialized = false;
    bool _running = false;
    int _playerWaits = 0;
    std::optional<float> _timeoutOverride;
    IServiceLocator* _locator = nullptr;
    std::shared_ptr<ILogger> _logger;
    Event<ModuleType> _onModuleInitialized;
    Event<float> _moduleInitializationProgress;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::ModulesInitializer, sdk::IModulesInitializer);
