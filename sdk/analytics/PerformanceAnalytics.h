#pragma once
// Frame rate once a real second and the app's memory at a set interval, both switched by remote
// values, and the frame-rate figures attached to the events that ask for them. Observation
// starts when the game reports that it is ready.

#include "sdk/analytics/AnalyticsSettings.h"

#include "sdk/core/json/JsonValue.h"
#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/utils/AbstractRemoteData.h"

#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace sdk {

class IAppUtility;
class IRoutineRunner;

// Filled by the remote configuration, which binds it; both switches are off by default.
class PerformanceAnalyticsRemotes : public AbstractRemoteData<PerformanceAnalyticsRemotes> {
public:
    bool FPSAnalyticsOn = false;
    bool RAMAnalyticsOn = false;

    static RemoteFields DeclareFields() {
        return RemoteFieldTable<PerformanceAnalyticsRemotes>()
            .Add("FPSAnalyticsOn", &PerformanceAnalyticsRemotes::FPSAnalyticsOn, "FPSAnalyticsOn")
            .Add("RAMAnalyticsOn", &PerformanceAnalyticsRemotes::RAMAnalyticsOn, "RAMAnalyticsOn");
    }
};

struct PerformanceAnalyticsConstants {
    static constexpr std::string_view FramesCount = "frames_count";
    static constexpr std::string_view FpsRangeCounters = "fps_range_counters";
    static constexpr std::string_view FpsDropCount = "fps_drop_count";
    static constexpr std::string_view FpsDropThreshold = "fps_drop_threshold";
    static constexpr std::string_view RamUsage = "ram_usage";
    // Only a constant: the settings' default buckets are 20, 29, 40, 59, 90, 120.
    static constexpr std::string_view DefaultFpsBuckets = "{\"FpsBuckets\":[20,30,40,60,90,120]}";
};

struct FPSData {
    int FramesDelta = 0;
    std::map<int, int> FpsBucketsCounter;
    int FpsDropsCounter = 0;
};

class FpsCounterAnalyticsService {
public:
    using FrameSource = std::function<std::uint64_t()>;

    // No source: the engine's frame count.
    explicit FpsCounterAnalyticsService(FrameSource frames = {});
    ~FpsCounterAnalyticsService();

    // Re-reads the switch and the settings; starts or stops the routine.
    void Apply(const PerformanceAnalyticsRemotes& remotes, const PerformanceAnalyticsSettings& settings);
    // One measured second.
    void OnSecond(int fps);
    void MarkFps(int fps);
    // The figures since the last call; the counters start again.
    FPSData TakeData();

    bool IsRunning() const { return _running; }
    const std::vector<int>& Buckets() const { return _buckets; }
    const std::map<int, int>& BucketCounts() const { return _bucketCounts; }
    int DropCount() const { return _dropCount; }

private:
    engine::Routine Run();
    std::uint64_t Frames() const;
    void Stop();

    FrameSource _frames;
    std::uint64_t _lastTotalFrames = 0;
    int _lastFps = 0;
    int _dropThreshold = 30;
    std::vector<int> _buckets;
    std::map<int, int> _bucketCounts;
    int _dropCount = 0;
    std::uint64_t _framesAtLastRequest = 0;
    bool _running = false;
    engine::RoutineHandle _routine;
    std::shared_ptr<IRoutineRunner> _runner;
};

class RamAnalyticsService {
public:
    static constexpr float DEFAULT_RAM_CHECK_INTERVAL = 1.0f;

    ~RamAnalyticsService();

    void Apply(const PerformanceAnalyticsRemotes& remotes, const PerformanceAnalyticsSettings& settings);
    // One reading.
    void Step();

    std::int64_t RamUsage() const { return _ramUsage; }
    const std::map<std::int64_t, int>& RamUsageBuckets() const { return _ramUsageBuckets; }
    float CurrentInterval() const { return _interval; }
    bool IsRunning() const { return _running; }

private:
    engine::Routine Run(float interval);
    void Stop();

    std::int64_t _ramUsage = 0;
    std::map<std::int64_t, int> _ramUsageBuckets;
    float _interval = DEFAULT_RAM_CHECK_INTERVAL;
    bool _running = false;
    engine::RoutineHandle _routine;
    std::shared_ptr<IRoutineRunner> _runner;
};

class IPerformanceAnalyticsService {
public:
    virtual ~IPerformanceAnalyticsService() = default;
    virtual void StartObservation() = 0;
    virtual void AddPerformanceDataToEventProperties(JsonObject& properties) = 0;
};

class PerformanceAnalyticsService final : public IPerformanceAnalyticsService {
public:
    explicit PerformanceAnalyticsService(FpsCounterAnalyticsService::FrameSource frames = {});
    ~PerformanceAnalyticsService() override;

    // Uses the remote record the remote configuration bound; binds one of its own only when none is.
    void StartObservation() override;
    void AddPerformanceDataToEventProperties(JsonObject& properties) override;

    FpsCounterAnalyticsService& FpsCounter() { return _fps; }
    RamAnalyticsService& RamCounter() { return _ram; }
    const std::shared_ptr<PerformanceAnalyticsRemotes>& Remotes() const { return _remotes; }

private:
    void Apply();

    FpsCounterAnalyticsService _fps;
    RamAnalyticsService _ram;
    std::shared_ptr<PerformanceAnalyticsRemotes> _remotes;
    Event<>::Id _updatedId = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::PerformanceAnalyticsRemotes, sdk::IRemoteConfigData);
QUORLANE_TYPE(sdk::IPerformanceAnalyticsService);
QUORLANE_TYPE(sdk::PerformanceAnalyticsService, sdk::IPerformanceAnalyticsService);
