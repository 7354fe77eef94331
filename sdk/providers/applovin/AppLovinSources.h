/*
 * Keeps the load and show state of each mediated ad and fits it to the hooks of the base sources.
 * The full-screen template holds the shared flow, and its two subclasses supply the format and
 * decide what hiding and a reward mean. The banner stands apart because it has one unit that stays
 * created while it is shown and hidden repeatedly. SDK callbacks write the state and the public
 * methods read it without a lock, so both are expected on the same thread.
 */
#pragma once
// The mediation SDK's ads as ad sources: one full-screen source per format (interstitial and
// rewarded share their loading, retry back-off and show handling) and the banner source.
//
// A full-screen source walks its ad units in order: a failed load tries the next unit at once,
// and after each full round it waits 2^min(6, failures / units) seconds (2, 4, ... 64) before the
// next round. A loaded ad resets the count.

#include "sdk/providers/applovin/AppLovinAbTestHandler.h"
#include "sdk/providers/applovin/IAppLovinAdapters.h"
#include "sdk/providers/applovin/desktop/MaxSdk.h"

#include "sdk/ads/AdvertisingSource.h"

#include "sdk/core/locator/TypeInfo.h"

#include "engine/core/RoutineHandle.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

inline constexpr std::string_view AppLovinMediationName = "AppLovin";

// Base is the abstract source of the format and supplies the events, the runner and the report
// methods. It has to match the MaxAdFormat given to the constructor, which selects the SDK calls.
template <typename Base>
class AppLovinFullscreenSource : public Base {
public:
    ~AppLovinFullscreenSource() override;

    std::string MediationName() const override { return std::string(AppLovinMediationName); }
    bool IsAdAvailable(const std::string& placement) const override;
    bool IsAdDestroySupported() const override;
    void DestroyLoadedAd() override;

    const std::vector<std::string>& AdUnitIds() const { return _adUnitIds; }
    // The unit the next load asks for.
    const std::string& AdUnitId() const;
    // Failed loads since the last success or destroy; it keeps growing across rounds, since the
    // pause depends on it.
    int RetryCounter() const { return _retryCounter; }
    // True only during the pause after a full round, not while the next unit is tried at once.
    bool IsWaitingToRetry() const { return _reload.IsRunning(); }

protected:
    // The two names are kept as views, so they must point to text that outlives the source, such
    // as string literals.
    AppLovinFullscreenSource(MaxAdFormat format, std::string_view className, std::string_view kindName,
                             std::vector<std::string> adUnitIds, std::shared_ptr<AppLovinAbTestHandler> abTests);

    void InitializeModule() override;
    void StartLoadingAd() override;
    void ShowLoadedAd() override;
    // The rewarded ad's reward is its full watch; an interstitial is watched when it hides.
    virtual void OnHidden(const std::string& adUnitId, const MaxAdInfo& info) = 0;
    virtual void OnReward(const std::string&, const MaxReward&, const MaxAdInfo&) {}

    AdParams ParamsOf(const std::string& adUnitId, const MaxAdInfo& info, AdActionResultType result) const;

private:
    // Takes the id by value because the coroutine can outlive the string it was started with.
    engine::Routine LoadRoutine(std::string adUnitId);
    void SendLoad(const std::string& adUnitId);
    void OnLoaded(const std::string& adUnitId, const MaxAdInfo& info);
    void OnLoadFailed(const std::string& adUnitId, const MaxErrorInfo& error);
    void OnDisplayed(const std::string& adUnitId, const MaxAdInfo& info);
    void OnDisplayFailed(const std::string& adUnitId, const MaxErrorInfo& error, const MaxAdInfo& info);
    void OnRevenuePaid(const std::string& adUnitId, const MaxAdInfo& info);
    void OnExpiredAdReloaded(const std::string& adUnitId, const MaxAdInfo& info);
    bool IsReady(const std::string& adUnitId) const;
    std::string_view DestroyFailureText() const;

    MaxAdFormat _format;
    std::string_view _className;
    std::string_view _kindName;
    // The order is the order of trying; AdUnitId() indexes it by the retry count.
    std::vector<std::string> _adUnitIds;
    std::shared_ptr<AppLovinAbTestHandler> _abTests;
    std::vector<std::shared_ptr<IAppLovinCustomAdapter>> _adapters;
    std::shared_ptr<IAdNativeWrapper> _nativeWrapper;
    std::shared_ptr<IAppLovinHelper> _helper;
    int _retryCounter = 0;
    // True from a successful load until a show, a failed load or a destroy.
    bool _available = false;
    // The unit a show or destroy acts on. A show does not clear it; the next successful load
    // overwrites it.
    std::string _loadedAdUnitId;
    // The newest info per unit, used for reports made outside an SDK callback. Only a destroy
    // removes an entry.
    std::map<std::string, MaxAdInfo> _loadedInfo;
    // The load waiting for its adapters; a new load replaces it.
    engine::RoutineHandle _load;
    // The pause before the next round of units.
    engine::RoutineHandle _reload;
    // Null until InitializeModule; not owned.
    MaxAdCallbacks* _callbacks = nullptr;
    std::vector<std::function<void()>> _unsubscribe;
};

// Needs no OnReward of its own: hiding is what completes the watch.
class AppLovinInterstitialSource final : public AppLovinFullscreenSource<AbstractInterstitialSource> {
public:
    AppLovinInterstitialSource(std::vector<std::string> adUnitIds, std::shared_ptr<AppLovinAbTestHandler> abTests)
        : AppLovinFullscreenSource(MaxAdFormat::Interstitial, "AppLovinInterstitialSource", "Interstitial",
                                   std::move(adUnitIds), std::move(abTests)) {}
    std::string_view ClassName() const override { return "AppLovinInterstitialSource"; }

protected:
    void OnHidden(const std::string& adUnitId, const MaxAdInfo& info) override;
};

// Splits the end of an ad in two: OnReward reports the full watch, OnHidden reports the close and
// loads the next ad.
class AppLovinRewardedSource final : public AppLovinFullscreenSource<AbstractRewardedSource> {
public:
    AppLovinRewardedSource(std::vector<std::string> adUnitIds, std::shared_ptr<AppLovinAbTestHandler> abTests)
        : AppLovinFullscreenSource(MaxAdFormat::Rewarded, "AppLovinRewardedSource", "Rewarded", std::move(adUnitIds),
                                   std::move(abTests)) {}
    std::string_view ClassName() const override { return "AppLovinRewardedSource"; }

protected:
    void OnHidden(const std::string& adUnitId, const MaxAdInfo& info) override;
    void OnReward(const std::string& adUnitId, const MaxReward& reward, const MaxAdInfo& info) override;
};

class AppLovinBannerSource final : public AbstractBannerSource {
public:
    struct Look {
        MaxBannerPosition Position = MaxBannerPosition::BottomCenter;
        MaxColor BackgroundColor;
    };

    AppLovinBannerSource(std::string adUnitId, Look look, std::shared_ptr<AppLovinAbTestHandler> abTests);
    ~AppLovinBannerSource() override;

    std::string_view ClassName() const override { return "AppLovinBannerSource"; }
    std::string MediationName() const override { return std::string(AppLovinMediationName); }
    // Follows _loaded, while IsBannerReadyToShow follows _readyToShow, which ShowBanner recomputes
    // on each call.
    bool IsAdAvailable(const std::string&) const override { return _loaded; }
    bool IsBannerReadyToShow() const override { return _readyToShow; }
    void ShowBanner(const AdShowParameters& parameters) override;
    void HideBanner() override;

    const std::string& AdUnitId() const { return _adUnitId; }
    bool IsBannerShown() const { return _shown; }
    // True while a requested show is still waiting for the banner to load.
    bool IsWaitingToShow() const { return _showing.IsRunning(); }
    std::size_t CachedRevenueReports() const { return _cachedRevenue.size(); }

protected:
    void InitializeModule() override;
    void StartLoadingAd() override;
    void ResetBanner() override;

private:
    engine::Routine ShowWhenLoaded();
    void ActuallyShow();
    void OnLoaded(const std::string& adUnitId, const MaxAdInfo& info);
    void OnLoadFailed(const std::string& adUnitId, const MaxErrorInfo& error);
    void OnRevenuePaid(const std::string& adUnitId, const MaxAdInfo& info);
    AdParams ParamsOf(const MaxAdInfo& info, AdActionResultType result) const;

    std::string _adUnitId;
    Look _look;
    std::shared_ptr<AppLovinAbTestHandler> _abTests;
    std::vector<std::shared_ptr<IAppLovinCustomAdapter>> _adapters;
    // Guards against creating the banner twice; cleared only by ResetBanner.
    bool _created = false;
    // Set by the first successful load and kept through hiding and failed refreshes.
    bool _loaded = false;
    bool _readyToShow = false;
    // Decides whether revenue is sent at once or cached, so it turns true only after the show has
    // been reported.
    bool _shown = false;
    std::string _networkName;
    // Reports received while the banner was not shown, in order of arrival; ActuallyShow empties
    // it.
    std::vector<AdParams> _cachedRevenue;
    engine::RoutineHandle _showing;
    MaxAdCallbacks* _callbacks = nullptr;
    std::vector<std::function<void()>> _unsubscribe;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::AppLovinInterstitialSource);
QUORLANE_TYPE(sdk::AppLovinRewardedSource);
QUORLANE_TYPE(sdk::AppLovinBannerSource);
