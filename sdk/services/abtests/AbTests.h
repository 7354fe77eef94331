#pragma once
// A/B tests from the remote configuration: the installer collects the "AbTestName<id>" and
// "AbTestGroup<id>" pairs into AbTestData at every status change, and the control reports the
// name-to-group map, tagged with the remote service, to the A/B analytics.

#include "sdk/core/locator/AbstractServiceInstaller.h"
#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/utils/Event.h"
#include "sdk/core/utils/RemoteDataRecords.h"
#include "sdk/remoteconfig/RemoteConfigTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace sdk {

class IAbTestsAnalyticsService;
class IRemoteConfig;
class RemoteConfigSettings;

// Stores the list and raises Updated.
void SetAbTestData(AbTestData& data, std::vector<ABTest> tests);
inline int ActiveABTestsCount(const AbTestData& data) {
    return static_cast<int>(data.ABTests.size());
}
inline bool ActiveABTestsExist(const AbTestData& data) {
    return ActiveABTestsCount(data) > 0;
}

class AbTestInstallerBase : public AbstractServiceInstaller {
public:
    ~AbTestInstallerBase() override;
    InstallerPriority Priority() const override { return InstallerPriority::Default; }

    virtual void UpdateABTestData() = 0;

protected:
    using AbstractServiceInstaller::Install;
    // Every status but NotInitialized updates the tests.
    void Install() override;
    const std::shared_ptr<IRemoteConfig>& RemoteConfig() const { return _remoteConfig; }

private:
    std::shared_ptr<IRemoteConfig> _remoteConfig;
    Event<RemoteConfigStatus>::Id _subStatus = 0;
};

class FirebaseAbTestInstaller final : public AbTestInstallerBase {
public:
    static constexpr const char* NamePrefix = "AbTestName";
    static constexpr const char* GroupPrefix = "AbTestGroup";

    std::string_view InstallerName() const override { return "FirebaseAbTestInstaller"; }
    void UpdateABTestData() override;
};

class AbTestControl {
public:
    AbTestControl();
    ~AbTestControl();
    AbTestControl(const AbTestControl&) = delete;
    AbTestControl& operator=(const AbTestControl&) = delete;

    // "FBS" for Firebase, "GMA" for GameAnalytics, "Unknown" otherwise.
    static std::string SourceTag(const RemoteConfigSettings& settings);
    // Nothing for no tests; a name given twice keeps the later test's group.
    void Report(const AbTestData& data);

private:
    std::shared_ptr<IAbTestsAnalyticsService> _analytics;
    std::string _source;
    std::shared_ptr<AbTestData> _data;
    Event<>::Id _subUpdated = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace sdk

QUORLANE_TYPE(sdk::AbTestControl);
