#pragma once
// The game's single gate to advertising, over the SDK's advertising facade: it paces
// interstitials with a countdown on unscaled time, holds interstitials and the banner back while
// a blocker is active, applies the remote rule for the first interstitial, shows rewarded videos
// per placement and hands out the reward through one command per placement, stops game time
// while a full-screen ad is open, keeps the banner shown or hidden and turns ad loading off when
// the player owns no-ads. The main scene binds it; it is ticked every frame.

#include "services/IAdsManager.h"

#include "core/config/EScreen.h"
#include "core/utils/ITimer.h"
#include "engine/core/Routine.h"
#include "engine/di/IInitializable.h"
#include "engine/di/ITickable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Time;
}

namespace sdk {
enum class AdType;
}

namespace game {

class GameProfile;
class IRemoteConfigManager;
struct AdsConfig;

class AdsManager final : public IAdsManager,
                         public engine::di::IInitializable,
                         public engine::di::ITickable,
                         public engine::rx::IDisposable {
public:
    using Interfaces =
        engine::di::Interfaces<IAdsManager, engine::di::IInitializable, engine::di::ITickable, engine::rx::IDisposable>;

    // The services and, as streams, what the scenes above the services report (the main scene's
    // installer hands them in; any may be missing).
    struct Collaborators {
        std::shared_ptr<const AdsConfig> adsConfig;
        std::shared_ptr<GameProfile> profile;
        std::shared_ptr<IRemoteConfigManager> remoteConfigManager;
        engine::rx::Observable<engine::rx::Unit> heroEndUpload;  // IPlatformProxy.OnHeroEndUpload
        engine::rx::Observable<engine::rx::Unit> buyUpgrade;     // IGcUpgrade.OnBuyUpgrade
        engine::rx::Observable<bool> isLevelLoaded;              // IGcLevel.IsLevelLoaded, replaying
        engine::rx::Observable<EScreen> screen;                  // the navigator's, replaying
        std::function<EScreen()> currentScreen;                  // the navigator's screen now
        engine::Time* time = nullptr;  // the global time scale; the current application's when null
    };

    AdsManager();
    explicit AdsManager(Collaborators services);
    ~AdsManager() override;

    void Initialize() override;
    void Tick() override;
    void Dispose() override;

    const engine::rx::ReadOnlyReactiveProperty<bool>& IsPlaying() const override { return _isPlaying; }
    engine::rx::Observable<bool> IsRewardedLoaded() const override { return _isRewardedLoaded; }
    bool IsRewardedAdAvailable(EAdsPlacement placement) const override;
    void ShowRewardedVideo(EAdsPlacement placement) override;
    void ShowRewardedVideo(EAdsPlacement placement, const RewardedType& type) override;
    engine::rx::Observable<engine::rx::Unit> RewardCompleted(EAdsPlacement placement) const override;
    engine::rx::Observable<engine::rx::Unit> RewardCanceled(EAdsPlacement placement) const override;
    engine::rx::Observable<RewardedType> GetRewardCompletionHandler(EAdsPlacement placement) override;
    engine::rx::Observable<RewardedType> OnCanceled(EAdsPlacement placement) override;
    bool IsRewardedFree() const override { return _isRewardedFree; }
    void SetRewardedFree(bool free) override { _isRewardedFree = free; }

    void AddRemoveBlocker(EAdsBlocker blocker, bool add) override;
    engine::rx::Observable<float> SecondsToInterstitial() const override { return _secondsToInterstitial; }
    void ShowInterstitialVideo() override;
    engine::rx::Observable<bool> IsInterstitialLoaded() const override { return _isInterstitialLoaded; }
    bool IsInterstitialAdAvailable(EAdsPlacement placement) const override;
    engine::rx::Observable<engine::rx::Unit> OnShowInterstitialComplete() const override {
        return _onShowInterstitialComplete;
    }

    // For the HUD, the developer tools and tests.
    const ITimer& InterTimer() const { return *_interTimer; }
    const std::vector<EAdsBlocker>& BlockersInter() const { return _blockersInter; }
    const std::vector<EAdsBlocker>& BlockersBanner() const { return _blockersBanner; }
    float CurrentSecondsToInterstitial() const { return _secondsToInterstitial.Value(); }
    // The text given to the SDK for interstitials and the banner: "Gameplay" with no screen open.
    std::string AdPlace() const;

private:
    using Command = engine::rx::ReactiveCommand<RewardedType>;
    Command& Completion(EAdsPlacement placement) const;
    Command& Cancel(EAdsPlacement placement) const;

    void OnSdkInitialized();
    void ApplyFirstInterRule();
    void ReleaseInterStartDelay();
    void SetInterTimer();
    void UpdateBanner();
    engine::Routine BannerAtEndOfFrame();

    void OnAdLoaded(sdk::AdType type);
    void OnAdTryShow(sdk::AdType type);
    void OnAdOpened(sdk::AdType type);
    void OnAdClosed(sdk::AdType type);
    void OnAdShowFailed(sdk::AdType type);
    void OnRewarded();
    void CancelReward();

    engine::Time* Time() const;
    void ZeroTimeScale();
    void RestoreTimeScale();
    float ShowTimerWindow() const;

    Collaborators _s;
    engine::rx::CompositeDisposable _subscriptions;
    float _timeScale = 0.0f;
    EAdsPlacement _rewardPlacement = EAdsPlacement::Gameplay;
    RewardedType _currentRewardedType;
    bool _rewardGranted = false;
    bool _isBannerUpdatePlanned = false;
    float _interInterval = 0.0f;
    std::unique_ptr<ITimer> _interTimer;
    std::vector<EAdsBlocker> _blockersInter;
    std::vector<EAdsBlocker> _blockersBanner;
    bool _isRewardedFree = false;
    mutable std::map<EAdsPlacement, std::unique_ptr<Command>> _onCompleted;
    mutable std::map<EAdsPlacement, std::unique_ptr<Command>> _onCanceled;
    engine::rx::ReactiveProperty<bool> _isPlaying{false};
    engine::rx::ReactiveCommand<engine::rx::Unit> _onShowInterstitialComplete;
    engine::rx::ReactiveProperty<bool> _isRewardedLoaded{false};
    engine::rx::ReactiveProperty<bool> _isInterstitialLoaded{false};
    engine::rx::ReactiveProperty<float> _secondsToInterstitial{0.0f};
    // The facade's handlers, removed on dispose.
    std::vector<std::function<void()>> _sdkHandlers;
    // Lets a late SDK start-up find the manager gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    EScreen _previousScreen = EScreen::None;
    bool _disposed = false;
};

}  // namespace game
