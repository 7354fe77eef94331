#pragma once
// Firebase consent flags from the stored TCF consent string, whether storing device information
// is allowed (published as a crash-reporting key), and which failed Firebase tasks deserve an
// exception log.

#include "sdk/providers/firebase/IFirebaseClients.h"

#include <optional>

namespace sdk {

struct FirebaseConsentFlags {
    bool AnalyticsStorage = true;
    bool AdStorage = true;
    bool AdUserData = true;
    bool AdPersonalization = true;
};

class FirebaseUtility {
public:
    static constexpr const char* GdprAppliesKey = "IABTCF_gdprApplies";
    static constexpr const char* TcStringKey = "IABTCF_TCString";
    static constexpr const char* StoreAndAccessDeviceInfoAllowedKey = "StoreAndAccessDeviceInfoAllowed";
    static constexpr const char* LastFbsExceptionErrorCodeKey = "LastFbsExceptionErrorCode";

    // True until first computed.
    static bool IsStoreAndAccessDeviceInfoAllowed() { return _isStoreAndAccessDeviceInfoAllowed; }

    // All true outside the consent zone; an undecodable string keeps them permissive except
    // analytics storage.
    static FirebaseConsentFlags GetFirebaseConsentFlags();
    static bool GetIsStoreAndAccessDeviceInfoAllowed() { return GetFirebaseConsentFlags().AnalyticsStorage; }
    // Recomputes the flag and writes its crash-reporting key.
    static void UpdateIsStoreAndAccessDeviceInfoAllowed();

    // Whether the task's exception is worth the exception log; `exception` is the Firebase
    // exception among its inner ones, else the aggregate (none without an exception).
    template <typename T>
    static bool IsNeedLogException(const FirebaseTask<T>& task, bool critical, std::optional<TaskError>& exception) {
        return IsNeedLogException(task.Exception ? &*task.Exception : nullptr, critical, exception);
    }
    static bool IsNeedLogException(const TaskException* taskException, bool critical,
                                   std::optional<TaskError>& exception);
    // The engine's exception log.
    static void LogException(const TaskError& exception);

    static void ResetForTests() { _isStoreAndAccessDeviceInfoAllowed = true; }

private:
    static inline bool _isStoreAndAccessDeviceInfoAllowed = true;
};

}  // namespace sdk
