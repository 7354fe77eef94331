#pragma once
// The one entry through which game code uses ads: a static facade over the advertising manager
// and its event collector. It re-raises the manager's ad events as static events keyed by AdType
// and forwards every show, hide, lock and availability request. Before the advertising module is
// ready queries answer false or nothing and requests are logged and dropped, without a callback.

#include "sdk/ads/AdvertisingTypes.h"

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/utils/Event.h"

#include <memory>
#include <string>
#include <vector>

namespace sdk {

class IAdvertisingManager;
class IAdvertisingManagerEvents;

class QuorlaneAdvertising {
public:
    // The first one made subscribes to the collector and becomes the instance.
    QuorlaneAdvertising(std::shared_ptr<IAdvertisingManager> manager,
                        std::shared_ptr<IAdvertisingManagerEvents> events);
    ~QuorlaneAdvertising();
    QuorlaneAdvertising(const QuorlaneAdvertising&) = delete;
    QuorlaneAdvertising& operator=(const QuorlaneAdvertising&) = delete;

    static Event<>& BeforeFullScreenAdOpened();
    static Event<>& AfterFullScreenAdOpened();
    static Event<AdType>& OnAdLoaded();
    static Event<AdType>& OnAdTryShow();
    static Event<AdType>& OnAdOpened();
    static Event<AdType>& OnAdShowFailed();
    static Event<AdType>& OnAdClosed();
    static Event<AdType>& OnAdClicked();
    static Event<>& OnRewardedVideoAdRewarded();

    static bool IsVideoAdsShowing();
    static std::string RewardPlacement();
    static std::string InterstitialPlacement();
    static std::string BannerPlacement();
    static bool IsAdAvailable(AdType adType, const std::string& placement);
    static void ShowRewardVideo(const std::string& placement, AdResultCallback resultAction = nullptr);
    static void ShowInterstitialVideo(const std::string& placement, AdResultCallback resultAction = nullptr);
    static void DisplayBanner(const std::string& placement, AdResultCallback resultAction = nullptr);
    static void HideBanner(AdResultCallback resultAction = nullptr);
    static void SetAdLoadingStatus(AdType adType, bool canBeLoaded);
    static void LockAd(AdType adType, const std::string& reason);
    static void UnlockAd(AdType adType, const std::string& reason);
    static void ValidateIntegration();
    // Unsubscribes from the manager and clears the ad-typed events and OnRewardedVideoAdRewarded.
    static void Dispose();

private:
    static IAdvertisingManager* Manager();

    std::shared_ptr<IAdvertisingManager> _manager;
    std::shared_ptr<IAdvertisingManagerEvents> _events;
    std::vector<std::function<void()>> _unsubscribe;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::QuorlaneAdvertising);
