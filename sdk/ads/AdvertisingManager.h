/*
 * Declares the interface that callers resolve and the one class behind it. A caller runs the
 * Initialize routine and waits for IsInitialized; providers and mediators are collected during
 * that run, so queries made earlier find none. Show and hide requests take a callback for the
 * result, while locks are named by a reason and last until the same reason is unlocked. The
 * manager shares ownership of its services but only borrows the locator.
 */
#pragma once
// The advertising module's manager: one provider per ad type, the mediators that feed them, the
// blockers, the rewarded-by-interstitial replacement and the show counters. It answers whether
// an ad can be shown and routes show, hide and lock requests.

#include "sdk/ads/AdvertisingTypes.h"

#include "sdk/core/locator/TypeInfo.h"

#include "engine/core/Routine.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace sdk {

// Forward declarations are enough for the pointers below and keep the service headers out of every
// file that includes this one.
class AbstractAdvertisingProvider;
class AdvertisingAnalyticsSupport;
class IAdReplacementService;
class IAdvertisingBlocker;
class IAdvertisingEventsCollector;
class IAdvertisingManagerEvents;
class IAdvertisingMediator;
class IInternetReachabilityService;
class IMediationAnalyticsService;
class IServiceLocator;
class ServicesInitializer;

class IAdvertisingManager {
public:
    virtual ~IAdvertisingManager() = default;
    virtual bool IsFullScreenAdShowing() const = 0;
    // Refers to the manager's own map, so it is empty until Initialize fills it and must not be
    // used after the manager is gone.
    virtual const std::map<AdType, std::shared_ptr<AbstractAdvertisingProvider>>& AdvertisingProviders() const = 0;
    virtual const std::set<AdType>& FullScreenAdTypes() const = 0;
    // Returns a coroutine that has to be driven by a routine runner; it finishes once the manager
    // is initialized.
    virtual engine::Routine Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsAdTypeEnabled(AdType adType) const = 0;
    // The pointer is borrowed from the provider map, and null when the type has no provider.
    virtual AbstractAdvertisingProvider* GetAdsProviderForAdType(AdType adType) const = 0;
    // True also when only a replacement ad could be shown for the type.
    virtual bool IsAdTypeAvailable(AdType adType, const std::string& placement) const = 0;
    virtual std::string GetPlacementForAdType(AdType adType) const = 0;
    virtual void ValidateIntegration() = 0;
    // The callback may be empty. A replacement ad reports through the same callback as the type's
    // own ad.
    virtual void TryShowAdByModule(AdType type, const std::string& placement, AdResultCallback callback) = 0;
    virtual void TryHideAdByModule(AdType type, AdResultCallback callback) = 0;
    virtual void LockAd(AdType adType, const std::string& reason) = 0;
    virtual void LockAllAdTypes(const std::string& reason) = 0;
    // The reason must match the one used to lock; other reasons keep the type blocked.
    virtual void UnlockAd(AdType adType, const std::string& reason) = 0;
    virtual void UnlockAllAdTypes(const std::string& reason) = 0;
    virtual void AddFullScreenAdType(AdType type) = 0;
};

class AdvertisingManager final : public IAdvertisingManager {
public:
    // Services come from the locator it is resolved with (Quorlane's when none is given).
    explicit AdvertisingManager(IServiceLocator* locator = nullptr);
    // Defined in the source file because the unique pointer needs the complete ServicesInitializer
    // type to delete it.
    ~AdvertisingManager() override;

    bool IsFullScreenAdShowing() const override;
    const std::map<AdType, std::shared_ptr<AbstractAdvertisingProvider>>& AdvertisingProviders() const override {
        return _providers;
    }
    const std::set<AdType>& FullScreenAdTypes() const override { return _fullScreenAdTypes; }
    engine::Routine Initialize() override;
    bool IsInitialized() const override;
    bool IsAdTypeEnabled(AdType adType) const override;
    AbstractAdvertisingProvider* GetAdsProviderForAdType(AdType adType) const override;
    bool IsAdTypeAvailable(AdType adType, const std::string& placement) const override;
    std::string GetPlacementForAdType(AdType adType) const override;
    void ValidateIntegration() override;
    void TryShowAdByModule(AdType type, const std::string& placement, AdResultCallback callback) override;
    void TryHideAdByModule(AdType type, AdResultCallback callback) override;
    void LockAd(AdType adType, const std::string& reason) override;
    void LockAllAdTypes(const std::string& reason) override;
    void UnlockAd(AdType adType, const std::string& reason) override;
    void UnlockAllAdTypes(const std::string& reason) override;
    void AddFullScreenAdType(AdType type) override { _fullScreenAdTypes.insert(type); }

    // Made on first use; it follows the consent form when a consent manager is bound.
    IAdvertisingBlocker& Blocker();
    // Shared ownership for the providers, which receive the blocker during Initialize.
    std::shared_ptr<IAdvertisingBlocker> BlockerPtr();
    const std::vector<std::shared_ptr<IAdvertisingMediator>>& Mediators() const { return _mediators; }

private:
    IServiceLocator& Locator() const;
    AbstractAdvertisingProvider* ReplacementProviderFor(AdType adType) const;
    bool TryShowReplacement(AdType type, const std::string& placement, const AdResultCallback& callback);
    void FollowBlockerTriggers();

    // Not owned and may be null, in which case Locator() falls back to the global one on each
    // call.
    IServiceLocator* _locator;
    // Holds only mediators that support the current platform; the readiness check waits for all of
    // them.
    std::vector<std::shared_ptr<IAdvertisingMediator>> _mediators;
    std::shared_ptr<IMediationAnalyticsService> _analytics;
    std::shared_ptr<IAdvertisingManagerEvents> _events;
    std::shared_ptr<IAdvertisingEventsCollector> _collector;
    // Null until BlockerPtr is first called, so const methods test it; no blocker means nothing
    // has been locked.
    std::shared_ptr<IAdvertisingBlocker> _blocker;
    std::shared_ptr<IAdReplacementService> _replacement;
    std::shared_ptr<IInternetReachabilityService> _reachability;
    std::shared_ptr<AdvertisingAnalyticsSupport> _analyticsSupport;
    // Keyed by the type each provider reports, so a type has at most one provider.
    std::map<AdType, std::shared_ptr<AbstractAdvertisingProvider>> _providers;
    // Banners are not in the starting set, so showing one doesn't lock the other types.
    std::set<AdType> _fullScreenAdTypes{AdType::RewardedVideo, AdType::Interstitial};
    // A member rather than a local of Initialize, so it lives as long as the manager does.
    std::unique_ptr<ServicesInitializer> _servicesInitializer;
    bool _initializeCalled = false;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IAdvertisingManager);
QUORLANE_TYPE(sdk::AdvertisingManager, sdk::IAdvertisingManager);
