#pragma once
// Firebase Analytics as a provider of the analytics layer. It reports itself ready only once
// Firebase's dependencies check out, grants consent to users outside the consent-management zone
// (inside it Firebase reads the stored TCF data itself), turns collection on, hands the app
// instance id to UserInfo and sends events with typed parameters. Every task continuation is
// moved to the main thread, and its outcome is queued on the SDK's dispatcher again.

#include "sdk/analytics/AbstractAnalyticsService.h"
#include "sdk/providers/firebase/IFirebaseClients.h"

#include "sdk/core/locator/IResolvable.h"
#include "sdk/core/utils/Event.h"

#include <functional>
#include <memory>

namespace engine::rx {
class MainThreadDispatcher;
}

namespace sdk {

class IConsentManager;
class LoggingSettings;

class IFirebaseAnalytics {
public:
    virtual ~IFirebaseAnalytics() = default;
    virtual Event<>& OnFirebaseDependenciesReady() = 0;
    virtual void RequestAnalyticsInstanceIdAsync(std::function<void(const std::string&)> callback) = 0;
};

class FirebaseAnalyticsService final : public AbstractAnalyticsService, public IFirebaseAnalytics, public IResolvable {
public:
    FirebaseAnalyticsService();

    void ResolveDependencies(IServiceLocator& locator) override;
    void Initialize(bool isTrackingEnabled) override;

    Event<>& OnFirebaseDependenciesReady() override { return _onDependenciesReady; }
    void RequestAnalyticsInstanceIdAsync(std::function<void(const std::string&)> callback) override;

    bool IsStoreAndAccessDeviceInfoAllowed() const;
    // Follows later consent changes; the start does not call it.
    void SubscribeToConsentManagerEvents();
    void OnConsentStatusChanged();

protected:
    void OnInitialized() override;
    void SendEventToService(const std::string& eventName, const EventProperties& properties, bool force) override;

private:
    // Firebase's ContinueWithOnMainThread: the continuation runs on the next main-thread drain.
    void OnMainThread(std::function<void()> action);
    void OnDependenciesChecked(const FirebaseTask<DependencyStatus>& task);
    void SetAnalyticsCollectionStatus(bool enabled);
    void SetConsent(bool analyticsStorage, bool adStorage, bool adUserData, bool adPersonalization);
    std::shared_ptr<IConsentManager> ConsentManager() const;

    std::weak_ptr<engine::rx::MainThreadDispatcher> _dispatcher;
    std::shared_ptr<LoggingSettings> _loggingSettings;
    std::shared_ptr<IFirebaseAnalyticsClient> _client;
    Event<> _onDependenciesReady;
    std::uint64_t _consentSubscription = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IFirebaseAnalytics);
QUORLANE_TYPE(sdk::FirebaseAnalyticsService, sdk::IAnalytics, sdk::IInitializable, sdk::IFirebaseAnalytics);
