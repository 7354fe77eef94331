/*
 * Splits ad showing into a shared base and two styles of provider. The base owns the sources, the
 * queue and the single stored result callback, and leaves the showing itself to its subclasses.
 * Full-screen providers fix the checks before a show and leave only the call on the source to the
 * concrete type. The banner provider instead tracks whether a banner is wanted and which source
 * carries it. Initialize has to run before a show can reach a source, since it is what brings
 * sources in.
 */
#pragma once
// One provider per ad type. It keeps that type's sources (one per mediation service), orders them
// by priority, answers whether an ad can be shown, shows through the best source and turns the
// sources' open and close reports into the request's result callback. Operations that need a
// source wait in a queue until the next source joins.

#include "sdk/ads/AdvertisingTypes.h"

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/utils/Event.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

class AdvertisingSourceBase;
class AbstractBannerSource;
class IAdvertisingBlocker;
class IAdvertisingEventsCollector;
class IAdvertisingMediator;
class IInternetReachabilityService;
class IServiceLocator;

// Sources report back through handlers that capture this, so a provider must stay at one address
// while it is in use; the destructor removes those handlers.
class AbstractAdvertisingProvider {
public:
    virtual ~AbstractAdvertisingProvider();

    // Set by a subclass when it shows an ad and cleared by a failed opening or a close report.
    bool IsAdShowing() const { return _isAdShowing; }
    virtual AdType Type() const = 0;
    const std::string& Placement() const { return _placement; }

    virtual void Initialize(const std::vector<std::shared_ptr<IAdvertisingMediator>>& mediators,
                            std::shared_ptr<IAdvertisingEventsCollector> events,
                            std::shared_ptr<IAdvertisingBlocker> blocker,
                            std::shared_ptr<IInternetReachabilityService> reachability, IServiceLocator& locator);
    // Asks the blocker first unless told to ignore it, then looks for a source with an ad.
    virtual bool IsAdAvailable(const std::string& placement, bool ignoreAdvertisingBlocker) const;
    // The first sorted source with an ad, blockers not asked; null without one.
    AdvertisingSourceBase* TryGetAvailableAdSource(const std::string& placement) const;
    // Reads the advertising settings only; neither the blocker nor the sources are asked.
    bool IsAdTypeEnabled() const;
    virtual void ShowAd(AdShowParameters showParameters) = 0;
    virtual void HideAd(AdResultCallback callback) = 0;

    // Sorted by priority and rebuilt on each change, so do not hold iterators into it across a
    // call that may add a source or change a priority.
    const std::vector<std::shared_ptr<AdvertisingSourceBase>>& OrderedSources() const { return _ordered; }

protected:
    // Runs when a joined source changes its priority. An override has to call UpdateSourceOrder
    // itself, as the base version does, or the old order stays in use.
    virtual void OnPriorityChanged();
    virtual void OnAdOpened(const AdParams& params);
    virtual void OnAdClosed(const AdParams& params);
    void UpdateSourceOrder();
    // Sets available to true exactly when the returned source is not null.
    AdvertisingSourceBase* IsAdAvailable(const std::string& placement, bool ignoreAdvertisingBlocker,
                                         bool& available) const;
    bool IsOnline() const;
    // The operation runs once, inside the next AddSource. It is dropped unrun if no source joins
    // before the provider is destroyed.
    void Schedule(std::function<void()> operation) { _scheduled.push_back(std::move(operation)); }
    void Finish(AdActionResultType result);

    void SetAdShowing(bool showing) { _isAdShowing = showing; }
    void SetPlacement(std::string placement) { _placement = std::move(placement); }
    // Replaces the stored callback without answering the earlier one, so check that no request is
    // open first.
    void SetHideCallback(AdResultCallback callback) { _hideCallback = std::move(callback); }
    const std::vector<std::shared_ptr<AdvertisingSourceBase>>& Sources() const { return _sources; }
    IAdvertisingBlocker* Blocker() const { return _blocker.get(); }

private:
    void AddSource(std::shared_ptr<AdvertisingSourceBase> source, IServiceLocator& locator);

    // In order of joining. Sources are added but not removed, which keeps raw pointers to them
    // valid for the provider's lifetime.
    std::vector<std::shared_ptr<AdvertisingSourceBase>> _sources;
    std::deque<std::function<void()>> _scheduled;
    // The same sources as _sources, sorted by priority; searches for an ad use this list.
    std::vector<std::shared_ptr<AdvertisingSourceBase>> _ordered;
    std::shared_ptr<IAdvertisingBlocker> _blocker;
    std::shared_ptr<IInternetReachabilityService> _reachability;
    std::shared_ptr<IAdvertisingEventsCollector> _events;
    // Belongs to the request being shown; Finish empties it, so each request is answered at most
    // once.
    AdResultCallback _hideCallback;
    bool _isAdShowing = false;
    std::string _placement;
    // Mediators waited for, with their subscription.
    std::vector<std::pair<std::shared_ptr<IAdvertisingMediator>, std::uint64_t>> _waiting;
    // Source subscriptions, removed on destruction.
    std::vector<std::function<void()>> _unsubscribe;
};

// Interstitial and rewarded: offline means unavailable, one ad at a time.
class FullScreenAdvertisingProvider : public AbstractAdvertisingProvider {
public:
    bool IsAdAvailable(const std::string& placement, bool ignoreAdvertisingBlocker) const override;
    void ShowAd(AdShowParameters showParameters) override;
    void HideAd(AdResultCallback callback) override;

protected:
    // Called after the checks have passed and the request state is set. The source is of this
    // provider's Type(), since Initialize picks sources by it.
    virtual void ShowOnSource(AdvertisingSourceBase& source, const AdShowParameters& parameters) = 0;
    virtual std::string_view ProviderName() const = 0;
};

class InterstitialProvider final : public FullScreenAdvertisingProvider {
public:
    AdType Type() const override { return AdType::Interstitial; }

protected:
    void ShowOnSource(AdvertisingSourceBase& source, const AdShowParameters& parameters) override;
    std::string_view ProviderName() const override { return "InterstitialProvider"; }
};

class RewardedProvider final : public FullScreenAdvertisingProvider {
public:
    AdType Type() const override { return AdType::RewardedVideo; }

protected:
    void ShowOnSource(AdvertisingSourceBase& source, const AdShowParameters& parameters) override;
    std::string_view ProviderName() const override { return "RewardedProvider"; }
};

// Keeps the wish for a banner apart from its being on screen. A blocked or not yet loaded banner
// can thus stay wanted and appear when the block ends, a priority changes or a source joins.
class BannerProvider final : public AbstractAdvertisingProvider {
public:
    ~BannerProvider() override;
    AdType Type() const override { return AdType::Banner; }
    void Initialize(const std::vector<std::shared_ptr<IAdvertisingMediator>>& mediators,
                    std::shared_ptr<IAdvertisingEventsCollector> events, std::shared_ptr<IAdvertisingBlocker> blocker,
                    std::shared_ptr<IInternetReachabilityService> reachability, IServiceLocator& locator) override;
    void ShowAd(AdShowParameters showParameters) override;
    void HideAd(AdResultCallback callback) override;

    bool IsBannerWanted() const { return _wanted; }
    // Null until a source has been given the banner, and again after it is hidden.
    AbstractBannerSource* ActiveSource() const { return _active; }

protected:
    void OnPriorityChanged() override;
    void OnAdOpened(const AdParams& params) override;

private:
    // Also used for internal retries, which pass a null callback because the original request was
    // already answered.
    void ShowBanner(AdResultCallback callback);
    void HideBanner(AdResultCallback callback);

    // Not owned; it points into the base's sources. A close report clears only the showing flag
    // and leaves this set, so code that needs a visible banner tests both.
    AbstractBannerSource* _active = nullptr;
    // Changed only by ShowAd and HideAd, so it holds the caller's last wish whatever the blocker
    // does.
    bool _wanted = false;
    // True while a retry sits in the queue, which limits the queue to one.
    bool _showScheduled = false;
    std::uint64_t _blockedId = 0;
    std::uint64_t _unblockedId = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::AbstractAdvertisingProvider);
QUORLANE_TYPE(sdk::InterstitialProvider, sdk::AbstractAdvertisingProvider);
QUORLANE_TYPE(sdk::RewardedProvider, sdk::AbstractAdvertisingProvider);
QUORLANE_TYPE(sdk::BannerProvider, sdk::AbstractAdvertisingProvider);
