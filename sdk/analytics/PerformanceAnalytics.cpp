/*
 * Counts frames per real second and samples memory use in two routines, then hands the frame
 * figures to analytics events. StartObservation finds or binds the shared remote record,
 * subscribes to its updates and applies it at once; each later update runs the same Apply, which
 * starts, retunes or stops both routines. Seconds are sorted into buckets and drops are counted
 * until AddPerformanceDataToEventProperties takes the figures, which sets the counters back to
 * zero. Memory readings stay in their own histogram and are not added to events here. Before
 * StartObservation has run, events get no figures.
 */
#include "sdk/analytics/PerformanceAnalytics.h"

#include "sdk/analytics/AnalyticsValueText.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/app/IAppUtility.h"
#include "sdk/core/utils/IRoutineRunner.h"

#include "engine/core/Application.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace sdk {

// --- Frame rate

FpsCounterAnalyticsService::FpsCounterAnalyticsService(FrameSource frames) : _frames(std::move(frames)) {}

FpsCounterAnalyticsService::~FpsCounterAnalyticsService() {
    Stop();
}

std::uint64_t FpsCounterAnalyticsService::Frames() const {
    if (_frames) return _frames();
    engine::Application* app = Quorlane::App();
    return app ? app->GetTime().FrameCount() : 0;
}

void FpsCounterAnalyticsService::Apply(const PerformanceAnalyticsRemotes& remotes,
                                       const PerformanceAnalyticsSettings& settings) {
    if (!remotes.FPSAnalyticsOn) {
        Stop();
        return;
    }
    // Threshold and buckets are refreshed even while the routine runs, because OnSecond and
    // MarkFps read them from the members; a change of settings needs no restart.
    _dropThreshold = settings.FpsDropThreshold();
    const std::vector<int>& wanted = settings.FPSBuckets();
    if (wanted != _buckets) {
        // Counts survive for bounds present in both lists, and new bounds start at zero. Counts
        // {20:1, 30:2} with new bounds 30 and 60 become {30:2, 60:0}.
        std::map<int, int> rebuilt;
        for (int bound : wanted) {
            auto kept = _bucketCounts.find(bound);
            rebuilt[bound] = kept == _bucketCounts.end() ? 0 : kept->second;
        }
        _buckets = wanted;
        _bucketCounts = std::move(rebuilt);
    }
    if (_running) return;
    _runner = Quorlane::ServiceLocator().Resolve<IRoutineRunner>();
    if (!_runner) return;
    _running = true;
    // Sets the baseline for the next TakeData, so frames drawn before the routine started are left
    // out of FramesDelta.
    _framesAtLastRequest = Frames();
    _routine = _runner->Run(Run());
}

void FpsCounterAnalyticsService::Stop() {
    if (_running) _routine.Stop();
    _running = false;
}

engine::Routine FpsCounterAnalyticsService::Run() {
    _lastTotalFrames = Frames();
    while (true) {
        co_await engine::WaitForSecondsRealtime(1.0);
        const std::uint64_t total = Frames();
        OnSecond(static_cast<int>(total - _lastTotalFrames));
        _lastTotalFrames = total;
    }
}

void FpsCounterAnalyticsService::OnSecond(int fps) {
    // Counts the crossing, not each slow second. With a threshold of 30, the seconds 45, 25, 20
    // add one drop; another needs a second at 30 or more first. _lastFps begins at 0, so a slow
    // first second adds none.
    if (fps < _dropThreshold && _lastFps >= _dropThreshold) ++_dropCount;
    _lastFps = fps;
    MarkFps(fps);
}

void FpsCounterAnalyticsService::MarkFps(int fps) {
    if (_buckets.empty()) {
        Quorlane::Logger().LogError(fmt::format("No buckets to mark FPS: {0}", fps));
        return;
    }
    // Bounds are exclusive upper limits: with 20, 29, 40 a second at 29 fps lands in 40. The first
    // match in list order wins, so the result is the nearest bound only if the list ascends.
    for (int bound : _buckets) {
        if (bound > fps) {
            ++_bucketCounts[bound];
            return;
        }
    }
    // Rates at or above every bound share the last bucket, so 150 fps counts under 120 when that
    // is the last one.
    ++_bucketCounts[_buckets.back()];
}

FPSData FpsCounterAnalyticsService::TakeData() {
    FPSData data;
    const std::uint64_t total = Frames();
    data.FramesDelta = static_cast<int>(total - _framesAtLastRequest);
    data.FpsBucketsCounter = _bucketCounts;
    data.FpsDropsCounter = _dropCount;
    // Entries are zeroed, not erased, so the next event still lists every configured bound.
    for (auto& [bound, count] : _bucketCounts) count = 0;
    _dropCount = 0;
    _framesAtLastRequest = total;
    return data;
}

// --- Memory

RamAnalyticsService::~RamAnalyticsService() {
    Stop();
}

void RamAnalyticsService::Apply(const PerformanceAnalyticsRemotes& remotes,
                                const PerformanceAnalyticsSettings& settings) {
    if (!remotes.RAMAnalyticsOn) {
        // Switching off discards the histogram, while a change of interval below keeps it.
        _ramUsageBuckets.clear();
        Stop();
        return;
    }
    float wanted = static_cast<float>(settings.RamCheckFrequency());
    // Written as a negation so that NaN is rejected along with zero and negative values.
    if (!(wanted > 0.0f)) {
        Quorlane::Logger().LogError("[RamAnalyticsService] Invalid RAM check interval. Please check your settings.");
        wanted = DEFAULT_RAM_CHECK_INTERVAL;
    }
    // Also at the default interval: a routine that is not running starts.
    if (_running && std::fabs(wanted - _interval) <= std::numeric_limits<float>::epsilon()) return;
    _interval = wanted;
    // The running routine holds its own copy of the interval, so a new one takes effect only by
    // stopping it and starting another.
    Stop();
    _runner = Quorlane::ServiceLocator().Resolve<IRoutineRunner>();
    if (!_runner) return;
    _running = true;
    _routine = _runner->Run(Run(_interval));
}

void RamAnalyticsService::Stop() {
    if (_running) _routine.Stop();
    _running = false;
}

engine::Routine RamAnalyticsService::Run(float interval) {
    while (true) {
        co_await engine::WaitForSecondsRealtime(interval);
        Step();
    }
}

void RamAnalyticsService::Step() {
    auto utility = Quorlane::ServiceLocator().Resolve<IAppUtility>();
    _ramUsage = utility ? utility->GetRamUsedByAppMb() : 0;
    // Integer division rounds down to a multiple of 100: 257 MB counts under 200. Without a
    // utility the reading is 0 and counts under 0.
    ++_ramUsageBuckets[_ramUsage / 100 * 100];
}

// --- Service

PerformanceAnalyticsService::PerformanceAnalyticsService(FpsCounterAnalyticsService::FrameSource frames)
    : _fps(std::move(frames)) {}

PerformanceAnalyticsService::~PerformanceAnalyticsService() {
    // The callback captures this and the shared record may outlive this object, so the
    // subscription has to go first. The two counters stop their routines in their own destructors.
    if (_remotes) _remotes->Updated().Remove(_updatedId);
}

void PerformanceAnalyticsService::StartObservation() {
    // A second call must not subscribe again, or each update would run Apply twice.
    if (_remotes) return;
    auto& locator = Quorlane::ServiceLocator();
    if (locator.IsBound<PerformanceAnalyticsRemotes>()) _remotes = locator.Resolve<PerformanceAnalyticsRemotes>();
    if (!_remotes) {
        _remotes = std::make_shared<PerformanceAnalyticsRemotes>();
        locator.Bind<PerformanceAnalyticsRemotes>().FromInstance(_remotes);
    }
    _updatedId = _remotes->Updated().Add([this] { Apply(); });
    Apply();
}

void PerformanceAnalyticsService::Apply() {
    const auto& settings = PerformanceAnalyticsSettings::Instance();
    _fps.Apply(*_remotes, settings);
    _ram.Apply(*_remotes, settings);
}

void PerformanceAnalyticsService::AddPerformanceDataToEventProperties(JsonObject& properties) {
    if (!_remotes || !_remotes->FPSAnalyticsOn) return;
    // Taking the figures restarts the counters even when the event already has the keys and its
    // own values are kept.
    const FPSData data = _fps.TakeData();
    auto& logger = Quorlane::Logger();
    if (const JsonValue* existing = properties.Find(PerformanceAnalyticsConstants::FramesCount)) {
        logger.LogError(fmt::format(
            "[PerformanceAnalytics] Event properties already have key: frames_count. Decision: keep existing value "
            "'{0}'. Rejected source: PerformanceAnalyticsService.",
            AnalyticsValueText(*existing)));
    } else {
        properties.Set(std::string(PerformanceAnalyticsConstants::FramesCount), data.FramesDelta);
    }
    if (properties.Contains(PerformanceAnalyticsConstants::FpsRangeCounters)) {
        logger.LogError(
            "[PerformanceAnalytics] Event properties already have key: fps_range_counters. Decision: keep existing "
            "value. Rejected source: PerformanceAnalyticsService.");
    } else {
        JsonObject counters;
        for (const auto& [bound, count] : data.FpsBucketsCounter) counters.Set(std::to_string(bound), count);
        properties.Set(std::string(PerformanceAnalyticsConstants::FpsRangeCounters), std::move(counters));
    }
    if (const JsonValue* existing = properties.Find(PerformanceAnalyticsConstants::FpsDropCount)) {
        logger.LogError(fmt::format(
            "[PerformanceAnalytics] Event properties already have key: fps_drop_count. Decision: keep existing value "
            "'{0}'. Rejected source: PerformanceAnalyticsService.",
            AnalyticsValueText(*existing)));
    } else {
        properties.Set(std::string(PerformanceAnalyticsConstants::FpsDropCount), data.FpsDropsCounter);
    }
}

}  // namespace sdk
