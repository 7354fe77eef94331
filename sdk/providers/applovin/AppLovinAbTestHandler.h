#pragma once
// The mediation's own A/B tests: each loaded ad names the test its waterfall belongs to, and the
// first name per ad unit (or a changed one) goes to the A/B analytics as "{unit}_TestName".

#include "sdk/providers/applovin/desktop/MaxSdk.h"

#include "sdk/core/locator/TypeInfo.h"

#include <map>
#include <string>

namespace sdk {

class AppLovinAbTestHandler {
public:
    static constexpr std::string_view SourceTag = "AL";

    void SetAbTestInfoIfNeeded(const std::string& adUnitId, const MaxWaterfallInfo& waterfallInfo);
    // The test name kept per ad unit.
    const std::map<std::string, std::string>& TestNames() const { return _testNames; }

private:
    std::map<std::string, std::string> _testNames;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::AppLovinAbTestHandler);
