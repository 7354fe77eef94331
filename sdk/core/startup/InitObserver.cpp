/*
 * Times SDK start-up against an injected clock and publishes the result. InitStarted sets the zero
 * point that CurrentTime measures from, so it has to run before any time is taken. Module
 * durations come in through SetModuleInitTime, while subscribed services are timed from their
 * start event to their outcome. Both end up in one shared map, which InitCompleted passes to its
 * listeners.
 */
#include "sdk/core/startup/InitObserver.h"

#include "sdk/core/Quorlane.h"

#include <fmt/format.h>

namespace sdk {
namespace {

class QuorlaneInitInfo final : public IQuorlaneInitInfo {
public:
    QuorlaneInitInfo(float sinceStartup, float initTime, std::shared_ptr<std::map<ModuleType, ModuleInfo>> infos)
        : _sinceStartup(sinceStartup), _initTime(initTime), _infos(std::move(infos)) {}
    float TimeSinceStartup() const override { return _sinceStartup; }
    float InitTime() const override { return _initTime; }
    const std::map<ModuleType, ModuleInfo>& ModuleInfos() const override { return *_infos; }

private:
    float _sinceStartup;
    float _initTime;
    // Shared with the observer, not copied, so a service that finishes after InitCompleted still
    // adds its record here.
    std::shared_ptr<std::map<ModuleType, ModuleInfo>> _infos;
};

}  // namespace

InitObserver::InitObserver(std::function<double()> realtime)
    : _realtime(std::move(realtime)), _moduleInfos(std::make_shared<std::map<ModuleType, ModuleInfo>>()) {}

// The callbacks capture this, so those of services still waiting must be removed before the
// observer goes away.
InitObserver::~InitObserver() {
    for (auto& [ptr, entry] : _initializers) {
        entry.first->OnServiceInitializationStart().Remove(entry.second.startId);
        entry.first->OnServiceInitialized().Remove(entry.second.doneId);
    }
}

float InitObserver::CurrentTime() const {
    // Subtracts as doubles and narrows only the difference, which keeps small steps visible when
    // the clock reading is large.
    return static_cast<float>(_realtime() - _startInstant);
}

float InitObserver::InitStarted() {
    Quorlane::Logger().LogInfo("Start QuorlaneSDK initialization");
    _startInstant = _realtime();
    // This is the raw clock reading, not a time since the start, so it does not fit as a startTime
    // below.
    return static_cast<float>(_startInstant);
}

float InitObserver::InitCompleted() {
    _initTime = static_cast<float>(_realtime() - _startInstant);
    Quorlane::Logger().LogInfo([&] { return fmt::format("QuorlaneSDK initialization time {}", _initTime); });
    // A local object: listeners must copy what they want to keep.
    QuorlaneInitInfo info(static_cast<float>(_startInstant), _initTime, _moduleInfos);
    _onInitDataReady.Invoke(info);
    return _initTime;
}

// Creates the entry on first use. References stay valid when other modules are added, as std::map
// does not move its elements.
ModuleInfo& InitObserver::InfoOf(ModuleType module) {
    auto it = _moduleInfos->find(module);
    if (it == _moduleInfos->end())
        it = _moduleInfos->emplace(module, ModuleInfo(engine::EnumName(module) + "Module")).first;
    return it->second;
}

// startTime must come from CurrentTime: started at 1.5 and now at 2.25 gives 0.75. A second call
// for the module replaces its time, whereas unit records accumulate.
float InitObserver::SetModuleInitTime(ModuleType module, float startTime) {
    const float time = CurrentTime() - startTime;
    ModuleInfo& info = InfoOf(module);
    info.InitTime = time;
    Quorlane::Logger().LogInfo(
        [&] { return fmt::format("{} Initialization time: (+{}) {}", info.ToString(), time, CurrentTime()); });
    return time;
}

float InitObserver::SetModuleUnitInitTime(ModuleType module, const std::string& name, float startTime,
                                          bool userDependent) {
    const float time = CurrentTime() - startTime;
    ModuleInfo& info = InfoOf(module);
    info.Records.push_back({userDependent, name, time});
    Quorlane::Logger().LogInfo(
        [&] { return fmt::format("{} time in {} (+{}) {}", name, info.ToString(), time, CurrentTime()); });
    return time;
}

void InitObserver::SubscribeToInitializer(const std::shared_ptr<IInitializable>& service, ModuleType module,
                                          const std::string& serviceName) {
    // A second subscription would time the service twice.
    if (!service || _initializers.count(service.get()) > 0) return;
    InitializerInfo info{serviceName, 0.0f, module};
    info.startId = service->OnServiceInitializationStart().Add([this](IInitializable& s) { OnServiceStarted(s); });
    // The stored shared_ptr keeps the service alive until its outcome arrives or the observer is
    // destroyed.
    _initializers.emplace(service.get(), std::make_pair(service, info));
}

void InitObserver::OnServiceStarted(IInitializable& service) {
    auto it = _initializers.find(&service);
    if (it == _initializers.end()) return;
    auto& info = it->second.second;
    info.InitStartTime = CurrentTime();
    // A service that starts again before reporting gets a new start time but keeps its single
    // outcome subscription.
    if (info.doneId == 0) {
        info.doneId = service.OnServiceInitialized().Add(
            [this](IInitializable& s, InitializationStatus status) { OnServiceDone(s, status); });
    }
}

void InitObserver::OnServiceDone(IInitializable& service, InitializationStatus status) {
    // None is not an outcome, so the service stays subscribed.
    if (status == InitializationStatus::None) return;
    auto it = _initializers.find(&service);
    if (it == _initializers.end()) return;
    // Moved out before the erase, so the service and its ids outlive the map entry. A later
    // outcome finds no entry and is ignored.
    auto entry = std::move(it->second);
    _initializers.erase(it);
    entry.first->OnServiceInitializationStart().Remove(entry.second.startId);
    entry.first->OnServiceInitialized().Remove(entry.second.doneId);
    // Recorded for any status other than None, so the time alone does not tell success.
    SetModuleUnitInitTime(entry.second.Module, entry.second.Name, entry.second.InitStartTime, false);
}

}  // namespace sdk
