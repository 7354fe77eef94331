/*
 * Turns remote-config keys into a list of running A/B tests and passes that list on to analytics.
 * The installer listens to the remote config's status and rebuilds the whole list at each change
 * it accepts, storing it in the shared AbTestData, whose Updated event then fires. The control
 * waits until the remote config is fully initialized, reports the current list once and reports
 * again at each Updated. The two classes know nothing of each other: AbTestData, resolved from the
 * locator, is their only link.
 */
#include "sdk/services/abtests/AbTests.h"

#include "sdk/analytics/AbTestsAnalytics.h"
#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/remoteconfig/IFirebaseRemoteConfig.h"
#include "sdk/remoteconfig/QuorlaneRemoteConfig.h"
#include "sdk/remoteconfig/RemoteConfigDefaults.h"

#include <fmt/format.h>

#include <map>
#include <set>

namespace sdk {
namespace {
constexpr const char* Label = "[RemoteConfig] [Firebase]";
}  // namespace

// The list is replaced before the notification, so a subscriber that reads the data in its handler
// sees the new tests. An empty list notifies as well.
void SetAbTestData(AbTestData& data, std::vector<ABTest> tests) {
    data.ABTests = std::move(tests);
    data.UpdateNotify();
}

// --- installer ---------------------------------------------------------------------------------

AbTestInstallerBase::~AbTestInstallerBase() {
    if (_remoteConfig) _remoteConfig->StatusChanged().Remove(_subStatus);
}

void AbTestInstallerBase::Install() {
    _remoteConfig = ServiceLocator().Resolve<IRemoteConfig>();
    if (!_remoteConfig) return;
    // The handler captures a bare this, so it must not outlive the installer; the destructor
    // removes it by the id kept here.
    _subStatus = _remoteConfig->StatusChanged().Add([this](RemoteConfigStatus status) {
        if (status != RemoteConfigStatus::NotInitialized) UpdateABTestData();
    });
}

void FirebaseAbTestInstaller::UpdateABTestData() {
    auto data = ServiceLocator().Resolve<AbTestData>();
    if (!data) return;
    const auto& remoteConfig = RemoteConfig();
    const RemoteConfigStatus status = remoteConfig ? remoteConfig->Status() : RemoteConfigStatus::NotInitialized;
    // Only fetched or cached values count. With another status the list is emptied, so tests from
    // an earlier status do not linger.
    if (status != RemoteConfigStatus::Remotes && status != RemoteConfigStatus::Cached) {
        SetAbTestData(*data, {});
        return;
    }
    Quorlane::Logger().LogInfo(std::string(Label) + " Ab test check");

    std::vector<std::string> nameKeys, groupKeys;
    auto client = ServiceLocator().Resolve<IFirebaseRemoteConfig>();
    if (!client) {
        Quorlane::Logger().LogInfo(
            fmt::format("{0} No AB test name/group detected : {1}", Label, "no remote-config client is bound"));
        SetAbTestData(*data, {});
        return;
    }
    try {
        nameKeys = client->KeysByPrefix(NamePrefix);
        groupKeys = client->KeysByPrefix(GroupPrefix);
    } catch (const std::exception& e) {
        Quorlane::Logger().LogError(fmt::format("{0} Error occurs during name/group request {1}", Label, e.what()));
        SetAbTestData(*data, {});
        return;
    }

    std::vector<std::string> ids;  // in the order first seen, names first
    std::set<std::string> seen;
    std::map<std::string, std::string> names, groups;
    // The id is what follows the prefix: "AbTestName7" gives "7", and "AbTestGroup7" gives the
    // same id, which is how the two halves meet. The set keeps an id from entering the list twice,
    // while the vector keeps the order, which a map would lose.
    const auto collect = [&](const std::vector<std::string>& keys, std::string_view prefix,
                             std::map<std::string, std::string>& into) {
        for (const auto& key : keys) {
            if (key.rfind(prefix, 0) != 0) continue;
            const std::string id = key.substr(prefix.size());
            into[id] = remoteConfig->GetString(key);
            if (seen.insert(id).second) ids.push_back(id);
        }
    };
    collect(nameKeys, NamePrefix, names);
    collect(groupKeys, GroupPrefix, groups);

    std::vector<ABTest> tests;
    for (const auto& id : ids) {
        const auto name = names.find(id);
        const auto group = groups.find(id);
        // An id with just one half is dropped without a log line; a half that exists but is empty
        // gets a warning. With name "Shop" and group "B" under id 7, the result is the test
        // {"Shop", "B"}.
        if (name == names.end() || group == groups.end()) continue;
        if (name->second.empty()) {
            Quorlane::Logger().LogWarning(std::string(Label) + " Test name for id " + id + " is null or empty");
            continue;
        }
        if (group->second.empty()) {
            Quorlane::Logger().LogWarning(std::string(Label) + " Test group for id " + id + " is null or empty");
            continue;
        }
        tests.push_back({name->second, group->second});
    }
    SetAbTestData(*data, std::move(tests));
}

// --- control -----------------------------------------------------------------------------------

std::string AbTestControl::SourceTag(const RemoteConfigSettings& settings) {
    switch (settings.PreferredRemoteConfigService) {
        case RemoteConfigServiceType::Firebase:
            return "FBS";
        case RemoteConfigServiceType::GameAnalytics:
            return "GMA";
    }
    return "Unknown";
}

AbTestControl::AbTestControl() {
    auto& locator = Quorlane::ServiceLocator();
    _analytics = locator.Resolve<IAbTestsAnalyticsService>();
    _source = SourceTag(RemoteConfigSettings::Instance());
    auto remoteConfig = locator.Resolve<IRemoteConfig>();
    if (!remoteConfig) return;
    std::weak_ptr<bool> alive = _alive;
    // The callback may run after this object is gone, so it checks the weak token before touching
    // any member. The data is resolved here rather than in the constructor body, and the
    // subscription follows the first report.
    remoteConfig->InvokeOnFullyInitialized([this, alive] {
        if (!alive.lock()) return;
        _data = Quorlane::ServiceLocator().Resolve<AbTestData>();
        if (!_data) return;
        Report(*_data);
        _subUpdated = _data->Updated().Add([this] { Report(*_data); });
    });
}

AbTestControl::~AbTestControl() {
    // _data is set only inside the callback, just before the subscription, so a non-null pointer
    // means there is a handler to remove.
    if (_data) _data->Updated().Remove(_subUpdated);
}

void AbTestControl::Report(const AbTestData& data) {
    if (!ActiveABTestsExist(data) || !_analytics) return;
    JsonObject map;
    for (const auto& test : data.ABTests) map.Set(test.Name, test.Group);
    _analytics->SetAbProperties(_source, map);
}

}  // namespace sdk
