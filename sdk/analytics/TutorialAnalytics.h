/*
 * Passes completed and skipped tutorial steps to each collected family, and the common family
 * sends them as two events that differ just by name. No progress is kept here: a step reported
 * twice is sent on twice, and steps may come in any order, so the caller has to report each one
 * once.
 */
#pragma once
// Tutorial step reports ("tutorial", "tutorial_skip").

#include "sdk/analytics/AnalyticsFamily.h"

#include <string>

namespace sdk {

class ITutorialAnalytics {
public:
    virtual ~ITutorialAnalytics() = default;
    virtual void NotifyTutorialStepCompleted(const std::string& step, const AnalyticsEventCustomParameters* custom) = 0;
    virtual void NotifyTutorialStepSkipped(const std::string& step, const AnalyticsEventCustomParameters* custom) = 0;
};

}  // namespace sdk

// Has to stay ahead of the service below, which uses this type in CollectFamilies.
QUORLANE_TYPE(sdk::ITutorialAnalytics);

namespace sdk {

class ITutorialAnalyticsService {
public:
    virtual ~ITutorialAnalyticsService() = default;
    virtual void NotifyTutorialStepCompleted(const std::string& step, const AnalyticsEventCustomParameters* custom) = 0;
    virtual void NotifyTutorialStepSkipped(const std::string& step, const AnalyticsEventCustomParameters* custom) = 0;
};

// Looks the families up anew for each report and passes step and custom parameters on unchanged.
class TutorialAnalyticsService final : public ITutorialAnalyticsService {
public:
    void NotifyTutorialStepCompleted(const std::string& step, const AnalyticsEventCustomParameters* custom) override {
        for (auto& family : CollectFamilies<ITutorialAnalytics>()) family->NotifyTutorialStepCompleted(step, custom);
    }
    void NotifyTutorialStepSkipped(const std::string& step, const AnalyticsEventCustomParameters* custom) override {
        for (auto& family : CollectFamilies<ITutorialAnalytics>()) family->NotifyTutorialStepSkipped(step, custom);
    }
};

// Inherits the base's constructors, so it is created with the same arguments. The base is
// protected: users of the class see the two tutorial methods but not Send.
class CommonTutorialAnalytics : public ITutorialAnalytics, protected AnalyticsFamilyBase {
public:
    using AnalyticsFamilyBase::AnalyticsFamilyBase;
    void NotifyTutorialStepCompleted(const std::string& step, const AnalyticsEventCustomParameters* custom) override {
        Send("tutorial", MakeProperties({{"step", step}}), custom);
    }
    void NotifyTutorialStepSkipped(const std::string& step, const AnalyticsEventCustomParameters* custom) override {
        // The property is named "step" in both events, so completed and skipped steps can be
        // compared by the same key.
        Send("tutorial_skip", MakeProperties({{"step", step}}), custom);
    }
};

}  // namespace sdk

QUORLANE_TYPE(sdk::ITutorialAnalyticsService);
QUORLANE_TYPE(sdk::TutorialAnalyticsService, sdk::ITutorialAnalyticsService);
