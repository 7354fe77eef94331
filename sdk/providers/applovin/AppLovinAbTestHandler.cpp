/*
 * Remembers the last test name per ad unit and forwards a name to the A/B analytics only when it
 * is new for that unit. Control names are ignored and leave a kept name as it is.
 */
#include "sdk/providers/applovin/AppLovinAbTestHandler.h"

#include "sdk/analytics/AbTestsAnalytics.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace sdk {

namespace {

// Compares without regard to case. The length check comes first so that the comparison cannot run
// past the shorter text.
bool IsControl(const std::string& name) {
    constexpr std::string_view control = "control";
    return name.size() == control.size() && std::equal(name.begin(), name.end(), control.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

}  // namespace

void AppLovinAbTestHandler::SetAbTestInfoIfNeeded(const std::string& adUnitId, const MaxWaterfallInfo& waterfallInfo) {
    const std::string& testName = waterfallInfo.TestName;
    if (IsControl(testName)) return;
    auto it = _testNames.find(adUnitId);
    if (it != _testNames.end()) {
        if (it->second == testName) return;
        Quorlane::Logger().LogWarning(
            "[AppLovin][AppLovinAbTestHandler] Trying to set a different value for AdUnitId: " + adUnitId +
            ". OldValue: " + it->second + ". New Value: " + testName);
    }
    // Reached for a first or changed name only: test1, test1, test2 on one unit sends two
    // properties and logs one warning.
    _testNames[adUnitId] = testName;
    if (auto analytics = Quorlane::ServiceLocator().Resolve<IAbTestsAnalyticsService>())
        analytics->SetAbProperties(std::string(SourceTag),
                                   JsonObject{{fmt::format("{}_TestName", adUnitId), testName}});
}

}  // namespace sdk
