/*
 * Declares the path of an ad report from params struct to provider event. A feature service and
 * the families behind it implement the same step interface: the service forwards a call to the
 * families registered for the ad type, and a family base turns it into an event whose names and
 * keys subclasses can replace. Mediation start and ad replacement have interfaces and lists of
 * their own, and cross-promotion repeats the pattern with a separate params struct. A further
 * template answers whether a count is a milestone worth an event. Families are registered first
 * and reports follow; the services share ownership of them.
 */
#pragma once
// Every step of an ad's life and of the mediation start, and the cross-promotion banners: the
// feature services route each report to the families registered for its ad type, and the family
// bases turn it into events of a fixed vocabulary.

#include "sdk/analytics/AnalyticsFamily.h"
#include "sdk/analytics/EventsSequenceLogicSettings.h"

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/utils/AdType.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

// A declaration is enough, because the counter is only taken by reference here; the source file
// includes its definition.
class AdvertisingShowCounter;

// Breaks a cycle. The mediation params contain an optional AdReplacementData by value through
// their base, so that struct must be complete first and can refer back to the params only through
// pointers.
struct MediationAdActionParams;

// Describes one ad shown in place of another. It goes to the IAdReplaceAnalytics families and can
// also travel inside the params of an ad action.
struct AdReplacementData {
    AdType OriginalAdType = AdType::None;
    AdType ReplacementAdType = AdType::None;
    std::string Placement;
    std::string ReplacementType;
    // The replaced ad's loaded parameters (only when the replacement paid more) and the shown one's.
    std::shared_ptr<const MediationAdActionParams> OriginalAdParams;
    // Shared and const, so several holders can keep the same params without copying them or
    // changing them for each other. Empty by default.
    std::shared_ptr<const MediationAdActionParams> ReplacementAdParams;
};

// What the advertising module writes about one ad action.
struct AdActionParams {
    // The type is written with its namespace because the member has the same name and hides it
    // inside the struct. The value decides which families receive the report, so params left at
    // None reach only families registered for None.
    sdk::AdType AdType = sdk::AdType::None;
    int ActionResultType = -1;
    // Read by the failure events together with ErrorMessage; the other steps do not send it.
    int ErrorCode = 0;
    std::string ErrorMessage;
    std::string MediationName;
    std::string AdNetworkName;
    std::string Placement;
    std::string CreativeId;
    std::string AdTypeName;
    // The three counts are plain numbers filled by SetCounters. The events send RetryCount as
    // "retry" and ShowInSessionCount as "num" unless a provider renames the keys.
    int RetryCount = 0;
    int ShowInSessionCount = 0;
    int ShowInLifetimeCount = 0;
    // Held by value, and empty for an action that involves no replacement. Qualified for the same
    // reason as AdType above.
    std::optional<sdk::AdReplacementData> AdReplacementData;
    // The counts of a show counter.
    void SetCounters(const AdvertisingShowCounter& counter);
};

// Adds what only a mediation knows about the ad. The services and families take this type by const
// reference, so anything needed after the call has to be copied.
struct MediationAdActionParams : AdActionParams {
    std::string AdUnitId;
    std::string AdFormatName;
    std::string CountryCode;
    double Revenue = 0.0;
    // Extra key and value pairs that are copied one by one into the impression event and are left
    // out of the other steps.
    JsonObject ImpressionParameters;
    // Returns a reference into this object, valid only as long as the params live.
    const JsonObject& GetImpressionParameters() const { return ImpressionParameters; }
};

// One ad request made through a custom adapter, from its start to its outcome. It stands apart
// from AdActionParams, as these reports go to the initialization families and not to the ad
// families.
struct CustomAdapterRequestAdData {
    std::string MediationName;
    std::string AdapterName;
    sdk::AdType AdType = sdk::AdType::None;
    std::string AdUnitId;
    // Sent as "time" with a success, failure or timeout, but not with the start, where no outcome
    // exists yet.
    double ElapsedTime = 0.0;
    // Code and text are read for the failure event only, so they may keep their defaults in the
    // other three reports.
    int ErrorCode = 0;
    std::string ErrorText;
};

// The steps of an ad's life. Both the routing service and the families implement it, so a caller
// need not know which it is talking to. The methods share one signature on purpose: it lets the
// service pass any step as a member pointer. A new step has to keep that signature.
class IMediationAdsAnalytics {
public:
    virtual ~IMediationAdsAnalytics() = default;
    virtual void SendAdRequested(const MediationAdActionParams& p) = 0;
    virtual void SendAdLoaded(const MediationAdActionParams& p) = 0;
    virtual void SendAdLoadFailed(const MediationAdActionParams& p) = 0;
    virtual void SendAdTryShow(const MediationAdActionParams& p) = 0;
    virtual void SendAdShow(const MediationAdActionParams& p) = 0;
    virtual void SendAdShowFailed(const MediationAdActionParams& p) = 0;
    virtual void SendAdFullyWatched(const MediationAdActionParams& p) = 0;
    virtual void SendAdClosed(const MediationAdActionParams& p) = 0;
    virtual void SendAdClicked(const MediationAdActionParams& p) = 0;
    virtual void SendAdImpressionReceived(const MediationAdActionParams& p) = 0;
    virtual void SendAdTryDestroy(const MediationAdActionParams& p) = 0;
    virtual void SendAdDestroy(const MediationAdActionParams& p) = 0;
    virtual void SendAdDestroyFailed(const MediationAdActionParams& p) = 0;
};

// A family that reports only some steps of an ad's life: it overrides those and ignores the rest.
class IgnoringMediationAdsAnalytics : public IMediationAdsAnalytics {
public:
    // Named parameters are left out because the bodies do nothing. A step added to the interface
    // needs an empty body here too, or the classes built on this one become abstract.
    void SendAdRequested(const MediationAdActionParams&) override {}
    void SendAdLoaded(const MediationAdActionParams&) override {}
    void SendAdLoadFailed(const MediationAdActionParams&) override {}
    void SendAdTryShow(const MediationAdActionParams&) override {}
    void SendAdShow(const MediationAdActionParams&) override {}
    void SendAdShowFailed(const MediationAdActionParams&) override {}
    void SendAdFullyWatched(const MediationAdActionParams&) override {}
    void SendAdClosed(const MediationAdActionParams&) override {}
    void SendAdClicked(const MediationAdActionParams&) override {}
    void SendAdImpressionReceived(const MediationAdActionParams&) override {}
    void SendAdTryDestroy(const MediationAdActionParams&) override {}
    void SendAdDestroy(const MediationAdActionParams&) override {}
    void SendAdDestroyFailed(const MediationAdActionParams&) override {}
};

// Reports about the mediation itself and its custom adapters. A provider implements this apart
// from its ad families, and one object serves all ad types.
class IMediationInitializationAnalytics {
public:
    virtual ~IMediationInitializationAnalytics() = default;
    virtual void SendMediationInit(const std::string& mediation, const std::string& version) = 0;
    virtual void SendMediationInitSuccess(const std::string& mediation, const std::string& version) = 0;
    virtual void SendMediationInitFail(const std::string& mediation, const std::string& version) = 0;
    virtual void SendCustomAdapterAdRequestStart(const CustomAdapterRequestAdData& data) = 0;
    virtual void SendCustomAdapterAdRequestSuccess(const CustomAdapterRequestAdData& data) = 0;
    virtual void SendCustomAdapterAdRequestFail(const CustomAdapterRequestAdData& data) = 0;
    virtual void SendCustomAdapterAdRequestTimeout(const CustomAdapterRequestAdData& data) = 0;
};

// Separate from the ad steps, since a replacement involves two ad types and so has no single type
// to be routed by.
class IAdReplaceAnalytics {
public:
    virtual ~IAdReplaceAnalytics() = default;
    virtual void SendAdReplaced(const AdReplacementData& data) = 0;
};

// Inherits only the ad steps. The start, adapter and replacement methods are declared again
// instead of inherited, so the service cannot be passed where an initialization or replacement
// family is expected.
class IMediationAnalyticsService : public IMediationAdsAnalytics {
public:
    virtual void AddMediationInitializationAnalytics(std::shared_ptr<IMediationInitializationAnalytics> analytics) = 0;
    virtual void AddAnalyticsAds(std::shared_ptr<IMediationAdsAnalytics> analytics, AdType adType) = 0;
    virtual void AddAdReplaceAnalytics(std::shared_ptr<IAdReplaceAnalytics> analytics) = 0;
    virtual void SendAdReplaced(const AdReplacementData& data) = 0;
    virtual void SendMediationInit(const std::string& mediation, const std::string& version) = 0;
    virtual void SendMediationInitSuccess(const std::string& mediation, const std::string& version) = 0;
    virtual void SendMediationInitFail(const std::string& mediation, const std::string& version) = 0;
    virtual void SendCustomAdapterAdRequestStart(const CustomAdapterRequestAdData& data) = 0;
    virtual void SendCustomAdapterAdRequestSuccess(const CustomAdapterRequestAdData& data) = 0;
    virtual void SendCustomAdapterAdRequestFail(const CustomAdapterRequestAdData& data) = 0;
    virtual void SendCustomAdapterAdRequestTimeout(const CustomAdapterRequestAdData& data) = 0;
};

// Forwards reports and keeps no state besides the family lists. It has no way to remove a family,
// and Route relies on that while it loops. There is no lock, so registrations and reports from
// several threads have to be serialised by the callers.
class MediationAnalyticsService final : public IMediationAnalyticsService {
public:
    void AddMediationInitializationAnalytics(std::shared_ptr<IMediationInitializationAnalytics> analytics) override;
    void AddAnalyticsAds(std::shared_ptr<IMediationAdsAnalytics> analytics, AdType adType) override;
    void AddAdReplaceAnalytics(std::shared_ptr<IAdReplaceAnalytics> analytics) override;

    void SendAdRequested(const MediationAdActionParams& p) override;
    void SendAdLoaded(const MediationAdActionParams& p) override;
    void SendAdLoadFailed(const MediationAdActionParams& p) override;
    void SendAdTryShow(const MediationAdActionParams& p) override;
    void SendAdShow(const MediationAdActionParams& p) override;
    void SendAdShowFailed(const MediationAdActionParams& p) override;
    void SendAdFullyWatched(const MediationAdActionParams& p) override;
    void SendAdClosed(const MediationAdActionParams& p) override;
    void SendAdClicked(const MediationAdActionParams& p) override;
    void SendAdImpressionReceived(const MediationAdActionParams& p) override;
    void SendAdTryDestroy(const MediationAdActionParams& p) override;
    void SendAdDestroy(const MediationAdActionParams& p) override;
    void SendAdDestroyFailed(const MediationAdActionParams& p) override;
    void SendAdReplaced(const AdReplacementData& data) override;
    void SendMediationInit(const std::string& mediation, const std::string& version) override;
    void SendMediationInitSuccess(const std::string& mediation, const std::string& version) override;
    void SendMediationInitFail(const std::string& mediation, const std::string& version) override;
    void SendCustomAdapterAdRequestStart(const CustomAdapterRequestAdData& data) override;
    void SendCustomAdapterAdRequestSuccess(const CustomAdapterRequestAdData& data) override;
    void SendCustomAdapterAdRequestFail(const CustomAdapterRequestAdData& data) override;
    void SendCustomAdapterAdRequestTimeout(const CustomAdapterRequestAdData& data) override;

private:
    using AdMethod = void (IMediationAdsAnalytics::*)(const MediationAdActionParams&);
    // The operation is just the text for the log; the member pointer decides what is called.
    void Route(std::string_view operation, const MediationAdActionParams& p, AdMethod method);
    using InitMethod = void (IMediationInitializationAnalytics::*)(const CustomAdapterRequestAdData&);
    void RouteAdapter(std::string_view operation, const CustomAdapterRequestAdData& data, InitMethod method);

    // An entry appears with the first registration for a type. The lists are in registration
    // order, which is also the order of the calls, and one family may stand in several lists.
    std::map<AdType, std::vector<std::shared_ptr<IMediationAdsAnalytics>>> _ads;
    std::vector<std::shared_ptr<IMediationInitializationAnalytics>> _initialization;
    std::vector<std::shared_ptr<IAdReplaceAnalytics>> _replace;
};

// The event names of one ad type; an empty name is not sent.
struct MediationAdEventNames {
    // The declaration order is a contract with the tables in the source file, which fill these
    // fields by position. A field added in the middle requires a new value at the same place in
    // each table.
    std::string Requested, Loaded, LoadFailed, TryShow, Show, ShowFailed, FullyWatched, Closed, Clicked,
        ImpressionReceived, TryDestroy, Destroy, DestroyFailed;
    // The banner reports its show and close as "visible" on and off.
    bool ShowAndCloseAsVisibility = false;
};

// Base of a provider's family object for one ad type.
class AbstractMediationAdsAnalyticsWithCounters : public IMediationAdsAnalytics, protected AnalyticsFamilyBase {
public:
    using AnalyticsFamilyBase::AnalyticsFamilyBase;

    // The overrides build the properties and send them under the name from Names(). A provider
    // usually changes names or keys through the virtual methods below and can leave these as they
    // are.
    void SendAdRequested(const MediationAdActionParams& p) override;
    void SendAdLoaded(const MediationAdActionParams& p) override;
    void SendAdLoadFailed(const MediationAdActionParams& p) override;
    void SendAdTryShow(const MediationAdActionParams& p) override;
    void SendAdShow(const MediationAdActionParams& p) override;
    void SendAdShowFailed(const MediationAdActionParams& p) override;
    void SendAdFullyWatched(const MediationAdActionParams& p) override;
    void SendAdClosed(const MediationAdActionParams& p) override;
    void SendAdClicked(const MediationAdActionParams& p) override;
    void SendAdImpressionReceived(const MediationAdActionParams& p) override;
    // The destroy steps send nothing at this level, whatever names the table holds for them. A
    // subclass that wants to report them has to override these methods.
    void SendAdTryDestroy(const MediationAdActionParams&) override {}
    void SendAdDestroy(const MediationAdActionParams&) override {}
    void SendAdDestroyFailed(const MediationAdActionParams&) override {}

    // Called anew in each step, sometimes more than once, and the result is used by reference. An
    // override must therefore return an object that outlives the call, such as a function-local
    // static, and should give the same table each time.
    virtual const MediationAdEventNames& Names() const = 0;

    // Property keys, one virtual method each, so a provider with other naming rules can rename a
    // key without rewriting the steps. An override affects each event of this base that uses the
    // key; two methods must not return the same key, or their values compete for one entry.
    virtual std::string MediationParameter() const { return "med"; }
    virtual std::string RetryParameter() const { return "retry"; }
    virtual std::string NumberParameter() const { return "num"; }
    virtual std::string ErrorCodeParameter() const { return "errcode"; }
    virtual std::string ErrorMessageParameter() const { return "errtext"; }
    virtual std::string IsAdCachedParameter() const { return "ad_in_cache"; }
    virtual std::string PlacementParameter() const { return "placement"; }
    virtual std::string RevenueParameter() const { return "revenue"; }
    virtual std::string CreativeIdParameter() const { return "creative_id"; }
    virtual std::string AdNetworkParameter() const { return "ad_network"; }
    virtual std::string AdUnitIdParameter() const { return "adUnitId"; }
    virtual std::string DeviceVolumeParameter() const { return "volume_music_value"; }
    virtual std::string DeviceIsMutedParameter() const { return "volume_music_muted"; }

protected:
    // Virtual, so a provider can add common values to the named events in one place. The
    // visibility event does not pass through it.
    virtual EventProperties Build(const MediationAdActionParams& p, bool impression, bool mediation,
                                  bool adNetwork) const;
    void SendVisibility(const MediationAdActionParams& p, bool visible);
    // Takes the properties by value, so the step methods move their handle in and are done with
    // the map.
    void SendNamed(const std::string& name, EventProperties properties);
};

// Supplies only the event names. Its table leaves the visibility flag off, so show and close are
// sent by name.
class AbstractMediationInterstitialAdsAnalyticsWithCounters : public AbstractMediationAdsAnalyticsWithCounters {
public:
    using AbstractMediationAdsAnalyticsWithCounters::AbstractMediationAdsAnalyticsWithCounters;
    const MediationAdEventNames& Names() const override;
};

// Also differs from the base only in its names and likewise reports show and close by name.
class AbstractMediationRewardedAdsAnalyticsWithCounters : public AbstractMediationAdsAnalyticsWithCounters {
public:
    using AbstractMediationAdsAnalyticsWithCounters::AbstractMediationAdsAnalyticsWithCounters;
    const MediationAdEventNames& Names() const override;
};

// Its table turns the visibility flag on, which changes four steps in the base: request, load,
// show and close.
class AbstractMediationBannerAdsAnalyticsWithCounters : public AbstractMediationAdsAnalyticsWithCounters {
public:
    using AbstractMediationAdsAnalyticsWithCounters::AbstractMediationAdsAnalyticsWithCounters;
    const MediationAdEventNames& Names() const override;
};

// Base of a provider's start and adapter events. The start events have fixed names, while the
// adapter events get theirs from the ad type and the outcome.
class AbstractMediationInitializationAnalytics : public IMediationInitializationAnalytics,
                                                 protected AnalyticsFamilyBase {
public:
    using AnalyticsFamilyBase::AnalyticsFamilyBase;
    void SendMediationInit(const std::string& mediation, const std::string& version) override;
    void SendMediationInitSuccess(const std::string& mediation, const std::string& version) override;
    void SendMediationInitFail(const std::string& mediation, const std::string& version) override;
    void SendCustomAdapterAdRequestStart(const CustomAdapterRequestAdData& data) override;
    void SendCustomAdapterAdRequestSuccess(const CustomAdapterRequestAdData& data) override;
    void SendCustomAdapterAdRequestFail(const CustomAdapterRequestAdData& data) override;
    void SendCustomAdapterAdRequestTimeout(const CustomAdapterRequestAdData& data) override;

    // "reward", "inter", "banner", else "unknown".
    static std::string AdTypeWord(AdType type);

private:
    // Common end of the four adapter reports. The suffix names the outcome, and the two flags tell
    // which of the optional values are meaningful for it.
    void SendAdapterEvent(const std::string& suffix, const CustomAdapterRequestAdData& data, bool time, bool error);
};

// A provider's milestone events over its settings asset (T: an AnalyticsConstantsSettings).
template <typename T>
class AbstractMediationAdsAnalytics {
public:
    // Stores the settings pointer without owning it, so the asset must outlive this object. Null
    // is accepted and means that no milestone is ever notified. The mediation handle is reduced to
    // a weak one, so the caller must keep that service alive elsewhere.
    AbstractMediationAdsAnalytics(std::shared_ptr<IAnalytics> service, const T* overrides,
                                  std::shared_ptr<IMediationAnalyticsService> mediation)
        : _service(std::move(service)), _overrides(overrides), _mediation(std::move(mediation)) {}
    virtual ~AbstractMediationAdsAnalytics() = default;

    // Tells whether the given count is a milestone for the ad type, by the rules in the provider's
    // settings.
    bool IsShouldNotify(int count, AdType adType) const {
        // Tested before the settings, so a wrong type is logged even when there are none. A
        // Banner, for example, logs an error and returns false.
        if (adType != AdType::RewardedVideo && adType != AdType::Interstitial) {
            LogUnsupportedAdType(adType);
            return false;
        }
        if (!_overrides) return false;
        // Fetched on each call rather than cached, so a change in the current settings takes
        // effect with the next count. T needs both methods named here, with results that convert
        // to EventsSequenceLogicSettings.
        const EventsSequenceLogicSettings settings = adType == AdType::RewardedVideo
                                                         ? _overrides->CurrentRewardedEventSettings()
                                                         : _overrides->CurrentInterstitialEventSettings();
        return settings.IsShouldNotify(count);
    }

protected:
    const std::shared_ptr<IAnalytics>& Service() const { return _service; }
    const T* Overrides() const { return _overrides; }
    // Empty once the service is gone, so callers check the result. A non-empty handle keeps the
    // service alive for as long as it is held.
    std::shared_ptr<IMediationAnalyticsService> Mediation() const { return _mediation.lock(); }

private:
    static void LogUnsupportedAdType(AdType adType);

    std::shared_ptr<IAnalytics> _service;
    const T* _overrides;
    // Weak: the mediation service holds its families, so a strong hold here keeps both alive.
    std::weak_ptr<IMediationAnalyticsService> _mediation;
};

// Must be declared ahead of the template member below: the argument does not depend on T, so the
// name is looked up where the template is defined.
void LogUnsupportedMilestoneAdType(AdType adType);

template <typename T>
void AbstractMediationAdsAnalytics<T>::LogUnsupportedAdType(AdType adType) {
    LogUnsupportedMilestoneAdType(adType);
}

// --- cross-promotion ---------------------------------------------------------------------------

struct CrossPromoAdActionParams {
    // Banner by default, so params whose type was never set still reach the banner families.
    sdk::AdType AdType = sdk::AdType::Banner;
    std::string MediationName;
    // The publisher's own banners: the network is the publisher.
    std::string AdNetworkName = "Quorlane";
    std::string Placement;
    std::string CreativeId;
    std::string SourceType;
    std::string ErrorMessage;
    std::string ClickUrl;
    // Read by the visibility event alone; a show or a close does not look at it.
    bool Visible = false;
    // The promoted app and its campaign, for the attribution provider.
    std::string CreativeName;
    std::string AppName;
    std::string CampaignName;
    // The promoted app's id on this platform.
    std::string PromotedAppId;
    int Retry = 0;
    float Timeout = 0.0f;
};

// The cross-promotion counterpart of IMediationAdsAnalytics, built the same way: one signature for
// all steps, implemented by both service and families.
class ICrossPromoAdsAnalytics {
public:
    virtual ~ICrossPromoAdsAnalytics() = default;
    virtual void SendAdVisibilityChanged(const CrossPromoAdActionParams& p) = 0;
    virtual void SendAdClicked(const CrossPromoAdActionParams& p) = 0;
    virtual void SendAdShow(const CrossPromoAdActionParams& p) = 0;
    virtual void SendAdImpressionReceived(const CrossPromoAdActionParams& p) = 0;
    virtual void SendAdClosed(const CrossPromoAdActionParams& p) = 0;
    virtual void SendAdPlayError(const CrossPromoAdActionParams& p) = 0;
    virtual void SendAdLoadingTimeout(const CrossPromoAdActionParams& p) = 0;
};

// What a cross-promotion click leads to (the attribution provider's link).
class ICrossPromoClickProcessor {
public:
    virtual ~ICrossPromoClickProcessor() = default;
    // Called by the service before the families see the click. There is at most one processor,
    // obtained from the service locator and not by registration.
    virtual void OnClick(const CrossPromoAdActionParams& p) = 0;
};

class ICrossPromoAnalyticsService : public ICrossPromoAdsAnalytics {
public:
    virtual void AddCrossPromoAdsAnalytics(std::shared_ptr<ICrossPromoAdsAnalytics> analytics, AdType adType) = 0;
    // The start reports have empty bodies instead of being pure, and the service below does not
    // override them, so they can be called here without any effect.
    virtual void SendMediationInit(const std::string&, const std::string&) {}
    virtual void SendMediationInitSuccess(const std::string&, const std::string&) {}
    virtual void SendMediationInitFail(const std::string&, const std::string&) {}
};

// Routes by ad type like the mediation service, and in addition passes clicks to the click
// processor.
class CrossPromoAnalyticsService final : public ICrossPromoAnalyticsService {
public:
    void AddCrossPromoAdsAnalytics(std::shared_ptr<ICrossPromoAdsAnalytics> analytics, AdType adType) override;
    void SendAdVisibilityChanged(const CrossPromoAdActionParams& p) override;
    void SendAdClicked(const CrossPromoAdActionParams& p) override;
    void SendAdShow(const CrossPromoAdActionParams& p) override;
    void SendAdImpressionReceived(const CrossPromoAdActionParams& p) override;
    void SendAdClosed(const CrossPromoAdActionParams& p) override;
    void SendAdPlayError(const CrossPromoAdActionParams& p) override;
    void SendAdLoadingTimeout(const CrossPromoAdActionParams& p) override;

private:
    using Method = void (ICrossPromoAdsAnalytics::*)(const CrossPromoAdActionParams&);
    void Route(std::string_view operation, const CrossPromoAdActionParams& p, Method method);

    std::map<AdType, std::vector<std::shared_ptr<ICrossPromoAdsAnalytics>>> _ads;
    // Empty until a click finds a registered processor, then kept for the life of the service. A
    // processor registered later in its place is not picked up.
    std::shared_ptr<ICrossPromoClickProcessor> _clickProcessor;
};

// Ignores each step by default, so a family overrides just those it reports.
class AbstractCrossPromoAdsAnalytics : public ICrossPromoAdsAnalytics, protected AnalyticsFamilyBase {
public:
    using AnalyticsFamilyBase::AnalyticsFamilyBase;
    void SendAdVisibilityChanged(const CrossPromoAdActionParams&) override {}
    void SendAdClicked(const CrossPromoAdActionParams&) override {}
    void SendAdShow(const CrossPromoAdActionParams&) override {}
    void SendAdImpressionReceived(const CrossPromoAdActionParams&) override {}
    void SendAdClosed(const CrossPromoAdActionParams&) override {}
    void SendAdPlayError(const CrossPromoAdActionParams&) override {}
    void SendAdLoadingTimeout(const CrossPromoAdActionParams&) override {}
};

// Reports five of the seven steps. Impressions and loading timeouts keep the empty bodies of the
// base.
class AbstractCrossPromoBannerAdsAnalyticsWithCounters : public AbstractCrossPromoAdsAnalytics {
public:
    using AbstractCrossPromoAdsAnalytics::AbstractCrossPromoAdsAnalytics;
    void SendAdVisibilityChanged(const CrossPromoAdActionParams& p) override;
    void SendAdClicked(const CrossPromoAdActionParams& p) override;
    void SendAdShow(const CrossPromoAdActionParams& p) override;
    void SendAdClosed(const CrossPromoAdActionParams& p) override;
    void SendAdPlayError(const CrossPromoAdActionParams& p) override;

    int ShowCount() const { return _shows; }

private:
    // Belongs to this object, so each provider's family counts for itself and starts from zero
    // when created. Only SendAdShow changes it.
    int _shows = 0;
};

}  // namespace sdk

// The type lines stand outside the namespace and use qualified names. Each concrete service also
// names its interface.
QUORLANE_TYPE(sdk::IMediationAnalyticsService);
QUORLANE_TYPE(sdk::MediationAnalyticsService, sdk::IMediationAnalyticsService);
QUORLANE_TYPE(sdk::ICrossPromoAnalyticsService);
QUORLANE_TYPE(sdk::CrossPromoAnalyticsService, sdk::ICrossPromoAnalyticsService);
// This interface is the type that the cross-promotion service asks the locator for on a click.
QUORLANE_TYPE(sdk::ICrossPromoClickProcessor);
