#pragma once
// The Firebase Analytics and crash-reporting clients as this module drives them, and the tasks
// their asynchronous calls end in. A task's callback may come on any thread; the module moves
// it to the main thread before it touches anything. On the desktop these are our own stand-ins.

#include "sdk/core/locator/TypeInfo.h"

#include "engine/text/EnumNames.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sdk {

enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissingDependency = 3,
    UnavailablePermission = 4,
    UnavailableUpdaterequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7
};

enum class FirebaseLogLevel { Verbose = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Assert = 5 };
enum class FirebaseConsentType { AdStorage = 0, AnalyticsStorage = 1, AdUserData = 2, AdPersonalization = 3 };
enum class FirebaseConsentStatus { Granted = 0, Denied = 1 };

// One exception inside a failed task. Only Firebase's own exception type carries an error code.
struct TaskError {
    std::string TypeName;
    std::string Message;
    bool IsFirebaseException = false;
    int ErrorCode = 0;
};

// The aggregate a failed task holds, its inner exceptions already flattened.
struct TaskException {
    std::string Message;
    std::vector<TaskError> InnerExceptions;
};

template <typename T>
struct FirebaseTask {
    bool IsCompleted = true;
    bool IsFaulted = false;
    bool IsCanceled = false;
    std::optional<T> Result;
    std::optional<TaskException> Exception;

    bool IsCompletedSuccessfully() const { return IsCompleted && !IsFaulted && !IsCanceled; }
};

// The default when the task is missing, carries an exception or is faulted; else its result.
template <typename T>
T SafeGetTaskResult(const FirebaseTask<T>* task, T fallback) {
    if (!task || task->Exception || task->IsFaulted || !task->Result) return fallback;
    return *task->Result;
}

struct FirebaseParameter {
    std::string Name;
    std::variant<std::string, std::int64_t, double> Value;
    bool operator==(const FirebaseParameter&) const = default;
};

class IFirebaseAnalyticsClient {
public:
    virtual ~IFirebaseAnalyticsClient() = default;

    virtual void CheckAndFixDependenciesAsync(std::function<void(FirebaseTask<DependencyStatus>)> done) = 0;
    // The default app, made on first use.
    virtual void TouchDefaultApp() = 0;
    virtual void SetLogLevel(FirebaseLogLevel level) = 0;
    virtual void SetConsent(const std::map<FirebaseConsentType, FirebaseConsentStatus>& consent) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void GetAnalyticsInstanceIdAsync(std::function<void(FirebaseTask<std::string>)> done) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) = 0;
};

class ICrashlyticsClient {
public:
    virtual ~ICrashlyticsClient() = default;
    virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
    virtual void Log(const std::string& message) = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IFirebaseAnalyticsClient);
QUORLANE_TYPE(sdk::ICrashlyticsClient);

template <>
struct engine::EnumNames<sdk::DependencyStatus> {
    using E = sdk::DependencyStatus;
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::Available, "Available"},
        {E::UnavailableDisabled, "UnavailableDisabled"},
        {E::UnavailableInvalid, "UnavailableInvalid"},
        {E::UnavailableMissingDependency, "UnavailableMissingDependency"},
        {E::UnavailablePermission, "UnavailablePermission"},
        {E::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
        {E::UnavailableUpdating, "UnavailableUpdating"},
        {E::UnavailableOther, "UnavailableOther"}};
};
