/*
 * Turns stored TCF consent data into Firebase consent flags and decides which task failures are
 * logged. The analytics storage flag doubles as the permission to store device information, cached
 * in a static member that UpdateIsStoreAndAccessDeviceInfoAllowed refreshes. IsNeedLogException
 * refreshes it first, so its verdict follows current consent.
 */
#include "sdk/providers/firebase/FirebaseUtility.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/app/IAppUtility.h"
#include "sdk/services/tcf/TcfEuV2.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <exception>

namespace sdk {
namespace {

void SetCrashKey(const std::string& key, const std::string& value) {
    if (auto crashlytics = Quorlane::ServiceLocator().Resolve<ICrashlyticsClient>())
        crashlytics->SetCustomKey(key, value);
}

void AddCrashLine(const std::string& line) {
    if (auto crashlytics = Quorlane::ServiceLocator().Resolve<ICrashlyticsClient>()) crashlytics->Log(line);
}

}  // namespace

FirebaseConsentFlags FirebaseUtility::GetFirebaseConsentFlags() {
    FirebaseConsentFlags flags;
    auto& locator = Quorlane::ServiceLocator();
    // Without an app utility the stored values cannot be read, and the flags keep their granted
    // defaults.
    if (!locator.IsBound<IAppUtility>()) return flags;
    const auto app = locator.Resolve<IAppUtility>();
    if (!app) return flags;
    int gdprApplies = app->GetCachedIntValue(GdprAppliesKey);
    if (gdprApplies == 0) return flags;
    if (gdprApplies != 1) {
        // Only 0 and 1 are defined; anything else is read as the zone applying, the cautious side.
        Quorlane::Logger().LogWarning(
            fmt::format("[Firebase] unexpected {0} value {1}; treating it as 1", GdprAppliesKey, gdprApplies));
        gdprApplies = 1;
    }
    // gdprApplies is 1 by now, so this denies analytics storage until a decoded string grants it.
    // An empty string returns with only this flag denied.
    flags.AnalyticsStorage = gdprApplies != 1;
    const std::string tcString = app->GetCachedStringValue(TcStringKey);
    if (tcString.empty()) return flags;
    try {
        TcfEuV2 tcf(tcString);
        const std::vector<bool>& purposes = tcf.GetPurposeConsents();
        // Purpose 1 must be there; a purpose beyond the list counts as given.
        if (purposes.empty()) throw std::out_of_range("the purpose consents are empty");
        // Purposes are numbered from 1, hence the index shift. If only 1 and 7 of ten are given,
        // ad storage, ad user data and analytics storage are granted, and personalization is
        // denied because 3 and 4 are missing.
        const auto purpose = [&](std::size_t number) { return number > purposes.size() || purposes[number - 1]; };
        const bool p1 = purposes[0], p3 = purpose(3), p4 = purpose(4), p7 = purpose(7);
        flags.AdStorage = p1;
        flags.AdUserData = p1 && p7;
        flags.AdPersonalization = p3 && p4;
        flags.AnalyticsStorage = p1 && p7;
    } catch (const std::exception& e) {
        Quorlane::Logger().LogError(fmt::format("Failed to parse tcf string: {0}", e.what()));
        LogException(TaskError{"TcfDecodingException", e.what()});
        // Ends in the same state as an empty string: analytics storage denied, the other three
        // granted.
        flags = FirebaseConsentFlags{};
        flags.AnalyticsStorage = gdprApplies != 1;
    }
    return flags;
}

void FirebaseUtility::UpdateIsStoreAndAccessDeviceInfoAllowed() {
    _isStoreAndAccessDeviceInfoAllowed = GetIsStoreAndAccessDeviceInfoAllowed();
    SetCrashKey(StoreAndAccessDeviceInfoAllowedKey, _isStoreAndAccessDeviceInfoAllowed ? "True" : "False");
}

bool FirebaseUtility::IsNeedLogException(const TaskException* taskException, bool critical,
                                         std::optional<TaskError>& exception) {
    UpdateIsStoreAndAccessDeviceInfoAllowed();
    exception.reset();
    if (!taskException) return false;
    // Starts with the aggregate; the first Firebase exception among the inner ones replaces it.
    exception = TaskError{"AggregateException", taskException->Message};
    for (const TaskError& inner : taskException->InnerExceptions) {
        if (!inner.IsFirebaseException) continue;
        exception = inner;
        // The error code and message go to crash reporting before the verdict, so an exception
        // kept out of the log still leaves a trace there.
        SetCrashKey(LastFbsExceptionErrorCodeKey, std::to_string(inner.ErrorCode));
        AddCrashLine(fmt::format("Received FirebaseException: ErrorCode: {0}, ", inner.ErrorCode) +
                     "Message: " + inner.Message);
        return critical || _isStoreAndAccessDeviceInfoAllowed;
    }
    // A failure without a Firebase exception inside is logged whatever the consent.
    return true;
}

void FirebaseUtility::LogException(const TaskError& exception) {
    engine::Log::Error("{}: {}", exception.TypeName, exception.Message);
}

}  // namespace sdk
