#pragma once
// Our desktop stand-in for the ads mediation SDK, which exists only on the device. Nothing leaves
// the machine: every call is kept (tests read it) and logged at Debug; the SDK key is kept but
// never logged. Initialization answers at once unless a test holds it. No ad ever loads, shows
// or pays on its own: tests hand in each callback (loaded, failed, displayed, hidden, revenue,
// reward ...) through the Deliver calls, which also keep the unit's readiness the way the SDK
// would.

#include "sdk/core/utils/Event.h"

#include "engine/text/EnumNames.h"

#include <map>
#include <string>
#include <vector>

namespace sdk {

enum class MaxAdFormat { Interstitial = 0, Rewarded = 1, Banner = 2 };

enum class MaxBannerPosition {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    CenterLeft = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

struct MaxColor {
    float R = 0.0f, G = 0.0f, B = 0.0f, A = 0.0f;
    friend bool operator==(const MaxColor&, const MaxColor&) = default;
};

struct MaxWaterfallInfo {
    std::string Name;
    std::string TestName;
};

struct MaxAdInfo {
    std::string AdUnitIdentifier;
    std::string AdFormat;
    std::string NetworkName;
    std::string NetworkPlacement;
    std::string Placement;
    std::string CreativeIdentifier;
    double Revenue = 0.0;
    MaxWaterfallInfo WaterfallInfo;
    std::string ToString() const;
};

struct MaxErrorInfo {
    int Code = 0;
    std::string Message;
    MaxWaterfallInfo WaterfallInfo;
    std::string ToString() const;
};

struct MaxReward {
    std::string Label;
    int Amount = 0;
};

struct MaxSdkConfiguration {
    bool IsSuccessfullyInitialized = true;
    std::string CountryCode;
};

// The callbacks of one ad format; each format raises the ones it has.
struct MaxAdCallbacks {
    Event<const std::string&, const MaxAdInfo&> OnAdLoadedEvent;
    Event<const std::string&, const MaxErrorInfo&> OnAdLoadFailedEvent;
    Event<const std::string&, const MaxAdInfo&> OnAdDisplayedEvent;
    Event<const std::string&, const MaxErrorInfo&, const MaxAdInfo&> OnAdDisplayFailedEvent;
    Event<const std::string&, const MaxAdInfo&> OnAdClickedEvent;
    Event<const std::string&, const MaxAdInfo&> OnAdHiddenEvent;
    Event<const std::string&, const MaxAdInfo&> OnAdRevenuePaidEvent;
    Event<const std::string&, const std::string&, const MaxAdInfo&> OnAdReviewCreativeIdGeneratedEvent;
    Event<const std::string&, const MaxAdInfo&, const MaxAdInfo&> OnExpiredAdReloadedEvent;
    Event<const std::string&, const MaxReward&, const MaxAdInfo&> OnAdReceivedRewardEvent;
    Event<const std::string&, const MaxAdInfo&> OnAdExpandedEvent;
    Event<const std::string&, const MaxAdInfo&> OnAdCollapsedEvent;
};

// Everything the stand-in was asked, for tests.
struct MaxSdkRecord {
    struct Show {
        MaxAdFormat Format = MaxAdFormat::Interstitial;
        std::string AdUnitId;
        std::string Placement;
    };
    struct Banner {
        MaxBannerPosition Position = MaxBannerPosition::BottomCenter;
        std::string Placement;
        MaxColor BackgroundColor;
        bool Shown = false;
        int Creates = 0;
        int Destroys = 0;
    };

    std::string SdkKey;
    std::vector<std::string> InitializedAdUnitIds;
    int InitializeCalls = 0;
    bool VerboseLogging = false;
    bool CreativeDebugger = false;
    std::map<std::string, std::string> ExtraParameters;
    std::vector<bool> HasUserConsent;
    std::vector<bool> DoNotSell;
    std::vector<std::string> UserIds;
    // Load requests in order, as "Format:unit".
    std::vector<std::string> Loads;
    std::vector<Show> Shows;
    std::vector<std::string> Destroyed;
    std::map<std::string, Banner> Banners;
};

class MaxSdk {
public:
    static std::string Version();

    static void InitializeSdk(const std::string& sdkKey, const std::vector<std::string>& adUnitIds);
    static bool IsInitialized();
    static Event<const MaxSdkConfiguration&>& OnSdkInitializedEvent();
    static const MaxSdkConfiguration& GetSdkConfiguration();

    static void SetVerboseLogging(bool enabled);
    static void SetCreativeDebuggerEnabled(bool enabled);
    static void SetExtraParameter(const std::string& key, const std::string& value);
    static void SetHasUserConsent(bool consent);
    static void SetDoNotSell(bool doNotSell);
    static void SetUserId(const std::string& id);

    static void LoadInterstitial(const std::string& adUnitId);
    static bool IsInterstitialReady(const std::string& adUnitId);
    static void ShowInterstitial(const std::string& adUnitId, const std::string& placement);
    static void LoadRewardedAd(const std::string& adUnitId);
    static bool IsRewardedAdReady(const std::string& adUnitId);
    static void ShowRewardedAd(const std::string& adUnitId, const std::string& placement);

    static void CreateBanner(const std::string& adUnitId, MaxBannerPosition position);
    static void SetBannerPlacement(const std::string& adUnitId, const std::string& placement);
    static void SetBannerBackgroundColor(const std::string& adUnitId, const MaxColor& color);
    static void ShowBanner(const std::string& adUnitId);
    static void HideBanner(const std::string& adUnitId);
    static void DestroyBanner(const std::string& adUnitId);

    static MaxAdCallbacks& Interstitial();
    static MaxAdCallbacks& Rewarded();
    static MaxAdCallbacks& Banner();
    static MaxAdCallbacks& Callbacks(MaxAdFormat format);

    // --- Stand-in only: what the device side and tests hand in and read.
    static const MaxSdkRecord& Record();
    // Drops a loaded full-screen ad (the device's destroy call); false when none was loaded.
    static bool DestroyLoadedAd(MaxAdFormat format, const std::string& adUnitId);
    // Held, InitializeSdk keeps its answer until CompleteInitialization.
    static void HoldInitialization(bool hold);
    static void CompleteInitialization(MaxSdkConfiguration configuration = {});
    // The callbacks a device would raise; each keeps the unit's readiness as the SDK does.
    static void DeliverLoaded(MaxAdFormat format, const MaxAdInfo& info);
    static void DeliverLoadFailed(MaxAdFormat format, const std::string& adUnitId, const MaxErrorInfo& error);
    static void DeliverDisplayed(MaxAdFormat format, const std::string& adUnitId);
    static void DeliverDisplayFailed(MaxAdFormat format, const std::string& adUnitId, const MaxErrorInfo& error);
    static void DeliverClicked(MaxAdFormat format, const std::string& adUnitId);
    static void DeliverHidden(MaxAdFormat format, const std::string& adUnitId);
    static void DeliverRevenuePaid(MaxAdFormat format, const MaxAdInfo& info);
    static void DeliverReward(const std::string& adUnitId, const MaxReward& reward);
    // Forgets every call, handler and loaded ad.
    static void ResetForTests();
};

}  // namespace sdk

template <>
struct engine::EnumNames<sdk::MaxAdFormat> {
    using F = sdk::MaxAdFormat;
    static constexpr engine::EnumEntry<F> Entries[] = {
        {F::Interstitial, "Interstitial"}, {F::Rewarded, "Rewarded"}, {F::Banner, "Banner"}};
};

template <>
struct engine::EnumNames<sdk::MaxBannerPosition> {
    using P = sdk::MaxBannerPosition;
    static constexpr engine::EnumEntry<P> Entries[] = {
        {P::TopLeft, "TopLeft"},       {P::TopCenter, "TopCenter"},       {P::TopRight, "TopRight"},
        {P::Centered, "Centered"},     {P::CenterLeft, "CenterLeft"},     {P::CenterRight, "CenterRight"},
        {P::BottomLeft, "BottomLeft"}, {P::BottomCenter, "BottomCenter"}, {P::BottomRight, "BottomRight"},
    };
};
