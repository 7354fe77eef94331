#pragma once
// The start-up timer bound as IInitObserver when the Quorlane singleton is created. Times are
// seconds of the real clock it is given (the engine's real time since application start).

#include "sdk/core/startup/IInitObserver.h"
#include "sdk/core/startup/IInitializable.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace sdk {

class InitObserver final : public IInitObserver {
public:
    explicit InitObserver(std::function<double()> realtime);
    ~InitObserver() override;

    Event<const IQuorlaneInitInfo&>& OnInitDataReady() override { return _onInitDataReady; }
    float CurrentTime() const override;
    float InitStarted() override;
    float InitCompleted() override;
    float SetModuleUnitInitTime(ModuleType module, const std::string& name, float startTime,
                                bool userDependent) override;
    float SetModuleInitTime(ModuleType module, float startTime) override;
    void SubscribeToInitializer(const std::shared_ptr<IInitializable>& service, ModuleType module,
                                const std::string& serviceName) override;

    const std::map<ModuleType, ModuleInfo>& ModuleInfos() const { return *_moduleInfos; }
    float TotalInitTime() const { return _initTime; }

private:
    struct InitializerInfo {
        std::string Name;
        float InitStartTime = 0.0f;
        ModuleType Module = ModuleType::Core;
        Event<IInitializable&>::Id startId = 0;
        Event<IInitializable&, InitializationStatus>::Id doneId = 0;
    };

    ModuleInfo& InfoOf(ModuleType module);
    void OnServiceStarted(IInitializable& service);
    void OnServiceDone(IInitializable& service, InitializationStatus status);

    std::function<double()> _realtime;
    // Shared with the published info records, which read it after start-up.
    std::shared_ptr<std::map<ModuleType, ModuleInfo>> _moduleInfos;
    std::map<IInitializable*, std::pair<std::shared_ptr<IInitializable>, InitializerInfo>> _initializers;
    double _startInstant = 0.0;
    float _initTime = 0.0f;
    Event<const IQuorlaneInitInfo&> _onInitDataReady;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::InitObserver, sdk::IInitObserver);
