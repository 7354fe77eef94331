/*
 * Sends user events: the two ids, the consent outcome and the start-up timings. Ids go through
 * SendId, which checks them against the stored hash and picks a "new" event, a "changed" event or
 * none, while the other methods build their properties directly. Both paths end in SendForced. A
 * separate class passes on deep links and does not use the hashes.
 */
#include "sdk/providers/vantric/VantricAnalyticsUser.h"

#include "sdk/providers/vantric/IVantricAnalytics.h"
#include "sdk/providers/vantric/VantricAnalyticsConstants.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/json/ValueUtility.h"
#include "sdk/core/privacy/ICmpInfo.h"
#include "sdk/core/startup/IQuorlaneInitInfo.h"

#include "engine/platform/IPrefs.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace sdk {

using C = VantricAnalyticsConstants;

VantricAnalyticsUser::VantricAnalyticsUser(const std::shared_ptr<IAnalytics>& service)
    : AbstractUserAnalytics(service), _service(service), _hashes(service) {
    // Runs before any id can be checked. Otherwise an id known only under a legacy key could be
    // reported as new.
    MigrateLegacyKeys();
    // The cast gives null when the service does not implement IVantricAnalytics. SendAppsFlyerID
    // then skips the direct call but still goes on to SendId.
    _vantric = std::dynamic_pointer_cast<IVantricAnalytics>(service);
}

void VantricAnalyticsUser::MigrateLegacyKeys() {
    engine::IPrefs& prefs = Quorlane::Prefs();
    if (prefs.HasKey(C::OldPrefsMigration)) return;
    // For example, a legacy appsFlyerUserId of 42 is written as 42 under
    // "Quorlane.Analytics.VantricAnalytics.AppsFlyerUserIdHash". The middle part is the same text
    // that IdHashes::SaveKeyPrefix returns, so change the two together. An absent legacy key
    // leaves the new key untouched.
    const auto move = [&](std::string_view legacy, std::string_view saveKey) {
        if (!prefs.HasKey(legacy)) return;
        prefs.SetInt(fmt::format("Quorlane.Analytics.{0}.{1}", "VantricAnalytics", saveKey), prefs.GetInt(legacy));
    };
    move(C::LegacyAppsFlyerUserId, AppsFlyerUserIdHash);
    move(C::LegacyFirebaseUserId, FirebaseUserIdHash);
    // The legacy keys stay for older builds that may still read them.
    prefs.SetInt(C::OldPrefsMigration, 1);
    // The marker is set even when no legacy key was found, so a later start cannot overwrite newer
    // hashes with the old ones.
    prefs.Save();
}

void VantricAnalyticsUser::SendForced(std::string_view eventName, EventProperties properties) {
    if (_service) _service->SendEvent(std::string(eventName), std::move(properties), nullptr, true);
}

void VantricAnalyticsUser::SendId(const std::string& id, std::string_view saveKey, std::string_view newEvent,
                                  std::string_view changedEvent, std::string_view parameter,
                                  std::string_view errorLabel) {
    const DataStatus status = _hashes.Check(id, saveKey);
    std::string_view eventName;
    switch (status) {
        case DataStatus::NoChanges:
            return;
        case DataStatus::New:
            eventName = newEvent;
            break;
        case DataStatus::Changed:
            eventName = changedEvent;
            break;
        default:
            // A status outside the three above sends no event. The number is logged because an
            // unexpected value may have no name.
            Quorlane::Logger().LogError(
                fmt::format("[VantricAnalyticsUser] Received incorrect data status for {0}. DataStatus received: {1}",
                            errorLabel, static_cast<int>(status)));
            return;
    }
    SendForced(eventName, MakeProperties({{std::string(parameter), id}}));
}

void VantricAnalyticsUser::SendAppsFlyerID(const std::string& id) {
    // The library attaches the id to its data whatever the id's history.
    if (_vantric) _vantric->SetAppsFlyerId(id);
    SendId(id, AppsFlyerUserIdHash, C::AppsFlyerId, C::AppsFlyerIdChanged, C::AppsFlayerId, "AppsFlyerID");
}

void VantricAnalyticsUser::SendFirebaseID(const std::string& id) {
    SendId(id, FirebaseUserIdHash, C::FirebaseAppInstanceId, C::FirebaseAppInstanceIdChanged,
           C::FirebaseAppInstanceIdParameter, "FirebaseUserId");
}

void VantricAnalyticsUser::SendCmpClosed(const ICmpInfo& info) {
    AbstractUserAnalytics::SendCmpClosed(info);
    SendForced(C::CmpChoice,
               MakeProperties({{std::string(C::Num), info.Num()},
                               {std::string(C::TcfString), info.TcfString()},
                               {std::string(C::AdditionalConsents), info.AdditionalConsents()},
                               {std::string(C::Time), ValueUtility::ToStringInvariant(info.Time(), 2, true)}}));
}

void VantricAnalyticsUser::SendQuorlaneSdkInitialized(const IQuorlaneInitInfo& info) {
    AbstractUserAnalytics::SendQuorlaneSdkInitialized(info);
    auto properties = MakeProperties(
        {{std::string(C::TimeSinceStartup), info.TimeSinceStartup()}, {std::string(C::SdkInitTime), info.InitTime()}});
    JsonObject modules;
    float userWait = 0.0f;
    for (const auto& [type, module] : info.ModuleInfos()) {
        JsonObject entry;
        for (const TimeRecord& record : module.Records) entry.Set(record.Name, record.Time);
        entry.Set(std::string(C::InitTime), module.InitTime);
        // For example, a module with InitTime 2.0 and 1.5 of user-dependent time also gets
        // init_time_no_user 0.5. If info.InitTime() is 3.0 and no other module waited,
        // sdk_init_time_no_user becomes 1.5.
        const float userDependent = module.UserDependentTime();
        if (userDependent > 0.0f) {
            entry.Set(std::string(C::WithoutUserInitTime), module.InitTime - userDependent);
            userWait += userDependent;
        }
        modules.Set(module.Name, std::move(entry));
    }
    // The total without user waits is left out when no module waited, so its absence means it
    // would equal sdk_init_time.
    if (userWait > 0.0f) properties->Set(std::string(C::WithoutUserSdkInitTime), info.InitTime() - userWait);
    if (!modules.Empty()) properties->Set(std::string(C::ModulesInfo), std::move(modules));
    SendForced(C::QuorlaneSdkInitialized, std::move(properties));
}

void VantricAnalyticsDeepLinkAnalytics::SendDeepLinkReceived(const std::string& sourceServiceName,
                                                             const JsonObject& deepLink) {
    std::string lower = sourceServiceName;
    // Lowercasing makes the comparison ignore case, so "AppsFlyer" passes. The unsigned char
    // parameter matters because std::tolower is undefined for negative values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower != "appsflyer") return;
    Send(std::string(C::DeepLinkReceived), MakeProperties(deepLink), nullptr);
}

}  // namespace sdk
