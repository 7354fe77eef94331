#pragma once
// A recording analytics provider for SDK tests: a real pipeline (AbstractAnalyticsService) whose
// transmission only records what arrives, on which thread, and the family objects of every
// feature over it, registered the way provider installers do (AddInstance in the SDK locator).

#include "sdk/analytics/AbstractAnalyticsService.h"
#include "sdk/analytics/ApplicationHealthAnalytics.h"
#include "sdk/analytics/EconomicsAnalytics.h"
#include "sdk/analytics/RateUsAnalytics.h"
#include "sdk/analytics/RemoteConfigAnalytics.h"
#include "sdk/analytics/ServiceResponseAnalytics.h"
#include "sdk/analytics/TutorialAnalytics.h"

#include "sdk/core/Quorlane.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace sdk::testing {

struct SentEvent {
    std::string name;
    EventProperties handle;  // the very map object the pipeline handed over
    JsonObject properties;   // its content at the moment of sending (empty for none)
    bool hadProperties = false;
    std::thread::id thread;
};

class RecordingAnalyticsService final : public AbstractAnalyticsService {
public:
    explicit RecordingAnalyticsService(std::string_view name, IServiceLocator* locator = nullptr)
        : AbstractAnalyticsService(name, locator) {}

    // Answers the start-up as a provider's outside SDK would.
    void Report(InitializationStatus status) { InvokeOnServiceInitialized(status); }
    void Initialize(bool tracking) override {
        AbstractAnalyticsService::Initialize(tracking);
        ++initializeCalls;
        if (answerOnInitialize) Report(InitializationStatus::Success);
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : sent) names.push_back(e.name);
        return names;
    }
    const SentEvent* Find(const std::string& name) const {
        for (const auto& e : sent)
            if (e.name == name) return &e;
        return nullptr;
    }

    std::vector<SentEvent> sent;
    int initializeCalls = 0;
    bool answerOnInitialize = true;

protected:
    void SendEventToService(const std::string& eventName, const EventProperties& properties, bool) override {
        sent.push_back({eventName, properties, properties ? *properties : JsonObject{}, properties != nullptr,
                        std::this_thread::get_id()});
    }
};

class RecordingEconomicsAnalytics final : public AbstractEconomicsAnalytics {
public:
    using AbstractEconomicsAnalytics::AbstractEconomicsAnalytics;
};
class RecordingTutorialAnalytics final : public CommonTutorialAnalytics {
public:
    using CommonTutorialAnalytics::CommonTutorialAnalytics;
};
class RecordingRateUsAnalytics final : public CommonRateUsAnalytics {
public:
    using CommonRateUsAnalytics::CommonRateUsAnalytics;
};
class RecordingRemoteConfigAnalytics final : public AbstractRemoteConfigAnalytics {
public:
    using AbstractRemoteConfigAnalytics::AbstractRemoteConfigAnalytics;
};
class RecordingServiceResponseAnalytics final : public AbstractServicesResponseAnalytics {
public:
    using AbstractServicesResponseAnalytics::AbstractServicesResponseAnalytics;
};
class RecordingHealthAnalytics final : public AbstractApplicationHealthAnalytics {
public:
    using AbstractApplicationHealthAnalytics::AbstractApplicationHealthAnalytics;
    AnrCheckerAnalyticsVerbosityLevel Level() const { return Verbosity(); }
};

// Binds the provider under IAnalytics (as an added instance, so several can coexist) and its
// families in Quorlane's locator. Initialized at once unless told otherwise.
inline std::shared_ptr<RecordingAnalyticsService> InstallRecordingProvider(std::string_view name,
                                                                           bool initialized = true) {
    auto& locator = Quorlane::ServiceLocator();
    auto service = std::make_shared<RecordingAnalyticsService>(name);
    if (initialized) service->Report(InitializationStatus::Success);
    locator.Bind<IAnalytics>().AddInstance(service);
    locator.Bind<IEconomicsAnalytics>().AddInstance(std::make_shared<RecordingEconomicsAnalytics>(service));
    locator.Bind<ITutorialAnalytics>().AddInstance(std::make_shared<RecordingTutorialAnalytics>(service));
    locator.Bind<IRateUsAnalytics>().AddInstance(std::make_shared<RecordingRateUsAnalytics>(service));
    locator.Bind<IRemoteConfigAnalytics>().AddInstance(std::make_shared<RecordingRemoteConfigAnalytics>(service));
    locator.Bind<IServiceResponseAnalytics>().AddInstance(std::make_shared<RecordingServiceResponseAnalytics>(service));
    locator.Bind<IApplicationHealthAnalytics>().AddInstance(std::make_shared<RecordingHealthAnalytics>(service));
    return service;
}

}  // namespace sdk::testing

QUORLANE_TYPE(sdk::testing::RecordingAnalyticsService, sdk::IAnalytics, sdk::IInitializable);
