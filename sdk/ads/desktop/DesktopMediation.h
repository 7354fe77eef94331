#pragma once
// Our desktop stand-in for the ads mediation SDK, which exists only on the device. It has no
// ad network behind it: a type has fill only when the settings asset or a test gives it one, so
// by default every load answers NotAvailable and nothing ever shows. With fill, an ad opens at
// once, stays on screen for AdSeconds of real time (0: until the test ends it) and closes
// watched to the end.

#include "sdk/ads/AdvertisingSource.h"
#include "sdk/ads/IAdvertisingMediator.h"

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/settings/SingletonAsset.h"

#include "engine/core/RoutineHandle.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

class DesktopMediationSettings final : public SettingsScriptable<DesktopMediationSettings> {
public:
    static constexpr std::string_view AssetName = "DesktopMediationSettings";
    static constexpr std::string_view SettingsFolderName = "Advertising";

    // AdType flags with fill; none by default.
    int FilledAdTypes = 0;
    // Seconds an ad stays on screen; 0 keeps it until it is ended by hand.
    float AdSeconds = 5.0f;
    double Revenue = 0.01;

    void Read(SettingsReader& reader) {
        reader.Field("FilledAdTypes", FilledAdTypes);
        reader.Field("AdSeconds", AdSeconds);
        float revenue = static_cast<float>(Revenue);
        reader.Field("Revenue", revenue);
        Revenue = revenue;
    }
};

class DesktopAdSource;

// The pretend network: its fill, revenue and failures per type, and the ad on screen.
class DesktopAdNetwork {
public:
    DesktopAdNetwork();

    void SetFill(AdType type, bool filled) { _fill[type] = filled; }
    bool HasFill(AdType type) const;
    void SetRevenue(AdType type, double revenue) { _revenue[type] = revenue; }
    double Revenue(AdType type) const;
    void SetAdSeconds(float seconds) { _adSeconds = seconds; }
    float AdSeconds() const { return _adSeconds; }
    // The next display of the type fails.
    void FailNextDisplay(AdType type) { _failDisplay[type] = true; }
    bool TakeDisplayFailure(AdType type);

    // The full-screen ad on screen, if any.
    std::optional<AdType> ShowingAd() const;
    // Watched to the end: a rewarded ad grants its reward, then the ad closes.
    void FinishAd();
    // Closed early: no reward.
    void CloseAd();
    int Loads(AdType type) const;

private:
    friend class DesktopAdSource;
    std::map<AdType, bool> _fill;
    std::map<AdType, double> _revenue;
    std::map<AdType, bool> _failDisplay;
    std::map<AdType, int> _loads;
    float _adSeconds;
    DesktopAdSource* _showing = nullptr;
};

class DesktopAdSource {
public:
    DesktopAdSource(AdvertisingSourceBase& owner, std::shared_ptr<DesktopAdNetwork> network)
        : _owner(owner), _network(std::move(network)) {}
    ~DesktopAdSource();

    bool IsLoaded() const { return _loaded != nullptr; }
    AdType Type() const { return _owner.Type(); }
    const std::shared_ptr<const AdParams>& Loaded() const { return _loaded; }
    // Asks the network for an ad; without fill the answer is NotAvailable and a retry follows
    // after 2, 4, ... up to 64 seconds.
    std::shared_ptr<const AdParams> Load(AdParams params, IRoutineRunner* runner);
    void ResetRetries() { _retries = 0; }
    // Takes the loaded ad; false when the network fails the display.
    bool TakeForDisplay();
    void Forget() { _loaded.reset(); }
    void MarkShowing(IRoutineRunner* runner, std::function<void(bool watched)> end);
    void End(bool watched);

private:
    // The retries' one routine: a retry that asks for the next one (the steady no-fill round)
    // waits again in the same routine; any other ask starts it afresh.
    engine::Routine Retries();

    AdvertisingSourceBase& _owner;
    std::shared_ptr<DesktopAdNetwork> _network;
    std::shared_ptr<const AdParams> _loaded;
    int _retries = 0;
    engine::RoutineHandle _retry;
    double _retryDelay = 0.0;
    bool _retrying = false;
    bool _retryAgain = false;
    engine::RoutineHandle _timer;
    std::function<void(bool)> _end;
};

// A full-screen ad of the stand-in network. Interstitials and rewarded videos differ only in their
// base and in whether one closed early still counts as watched.
template <typename Base, bool kClosedCountsAsWatched>
class DesktopFullscreenSource : public Base {
public:
    DesktopFullscreenSource(std::shared_ptr<DesktopAdNetwork> network, std::string_view className)
        : Base(AdvertisingPriority::MediationRegular), _className(className), _ad(*this, std::move(network)) {}
    std::string_view ClassName() const override { return _className; }
    std::string MediationName() const override { return "Desktop"; }
    bool IsAdAvailable(const std::string&) const override { return _ad.IsLoaded(); }
    bool IsAdDestroySupported() const override { return true; }
    void DestroyLoadedAd() override;

protected:
    void StartLoadingAd() override;
    void ShowLoadedAd() override;

private:
    std::string_view _className;
    DesktopAdSource _ad;
};

class DesktopInterstitialSource final : public DesktopFullscreenSource<AbstractInterstitialSource, true> {
public:
    explicit DesktopInterstitialSource(std::shared_ptr<DesktopAdNetwork> network)
        : DesktopFullscreenSource(std::move(network), "DesktopInterstitialSource") {}
};

class DesktopRewardedSource final : public DesktopFullscreenSource<AbstractRewardedSource, false> {
public:
    explicit DesktopRewardedSource(std::shared_ptr<DesktopAdNetwork> network)
        : DesktopFullscreenSource(std::move(network), "DesktopRewardedSource") {}
};

class DesktopBannerSource final : public AbstractBannerSource {
public:
    explicit DesktopBannerSource(std::shared_ptr<DesktopAdNetwork> network)
        : AbstractBannerSource(AdvertisingPriority::MediationMalfunction), _ad(*this, std::move(network)) {}
    std::string_view ClassName() const override { return "DesktopBannerSource"; }
    std::string MediationName() const override { return "Desktop"; }
    bool IsAdAvailable(const std::string&) const override { return _ad.IsLoaded(); }
    bool IsBannerReadyToShow() const override { return _ad.IsLoaded(); }
    void ShowBanner(const AdShowParameters& parameters) override;
    void HideBanner() override { _shown = false; }
    bool IsBannerShown() const { return _shown; }

protected:
    void StartLoadingAd() override;
    void ResetBanner() override;

private:
    DesktopAdSource _ad;
    bool _shown = false;
};

class DesktopMediator final : public IAdvertisingMediator {
public:
    explicit DesktopMediator(std::shared_ptr<DesktopAdNetwork> network);

    bool IsSupportedByCurrentPlatform() const override { return true; }
    std::string MediationName() const override { return "Desktop"; }
    std::string MediationVersion() const override { return "1.0"; }
    std::vector<std::shared_ptr<AdvertisingSourceBase>> SupportedAdsModules() const override { return _sources; }
    void ValidateIntegration() override;
    void Initialize(bool isTrackingEnabled) override;
    std::string_view ServiceName() const override { return "DesktopMediator"; }

    const std::shared_ptr<DesktopBannerSource>& Banner() const { return _banner; }

private:
    std::shared_ptr<DesktopBannerSource> _banner;
    std::vector<std::shared_ptr<AdvertisingSourceBase>> _sources;
};

class DesktopMediationConfiguration {
public:
    // Binds the stand-in's network and its mediator.
    static void Configure();
};

}  // namespace sdk

QUORLANE_TYPE(sdk::DesktopAdNetwork);
QUORLANE_TYPE(sdk::DesktopMediator, sdk::IAdvertisingMediator, sdk::IInitializable);
