/*
 * Turns MaxSdk callbacks into the events and reports of the base ad sources, for full-screen ads
 * and for the banner. InitializeModule subscribes to the callbacks, StartLoadingAd sends a
 * request, and the answer arrives later in OnLoaded or OnLoadFailed, which keep the state that the
 * availability checks and show methods read. A full-screen ad is spent by a show or a destroy, and
 * the source then asks for the next one itself. The banner is created once and kept until
 * ResetBanner. Handlers and routines hold a plain this pointer, so they must be gone before the
 * source is.
 */
#include "sdk/providers/applovin/AppLovinSources.h"

#include "sdk/providers/applovin/AppLovinSdkSettings.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/utils/IRoutineRunner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace sdk {

namespace {

// Caps the exponent of the retry pause, so the longest wait is 2^6 = 64 seconds.
constexpr int MaxTimeoutFactor = 6;

// Pairs each added handler with a closure that removes it by its id. The closure keeps a reference
// to the event, so the event has to outlive the list.
template <typename... A, typename F>
void Subscribe(std::vector<std::function<void()>>& unsubscribe, Event<A...>& event, F handler) {
    const auto id = event.Add(std::move(handler));
    unsubscribe.push_back([&event, id] { event.Remove(id); });
}

// Clearing the list after the removals makes a second call do nothing, so both InitializeModule
// and the destructors can call this at any point.
void Unsubscribe(std::vector<std::function<void()>>& unsubscribe) {
    for (auto& remove : unsubscribe) remove();
    unsubscribe.clear();
}

// Adapters are optional: with none bound the list is empty and the loops over it have no effect.
std::vector<std::shared_ptr<IAppLovinCustomAdapter>> CustomAdapters() {
    auto& locator = Quorlane::ServiceLocator();
    if (!locator.IsBound<IAppLovinCustomAdapter>()) return {};
    return locator.ResolveMany<IAppLovinCustomAdapter>();
}

// The country code is passed in because it does not come from the ad info. Callers take it from
// params that ParamsOf has already filled, so ParamsOf must run first.
JsonObject ImpressionParameters(const MaxAdInfo& info, const std::string& countryCode) {
    return JsonObject{{"revenue", info.Revenue},     {"network_name", info.NetworkName}, {"placement", info.Placement},
                      {"country_code", countryCode}, {"ad_unit", info.AdUnitIdentifier}, {"ad_format", info.AdFormat}};
}

// What every source reports of a loaded ad.
void FillFromAdInfo(AdParams& params, const std::string& adUnitId, const MaxAdInfo& info) {
    params.AdUnitId = adUnitId;
    params.AdNetworkName = info.NetworkName;
    params.CreativeId = info.CreativeIdentifier;
    params.AdFormatName = info.AdFormat;
    params.Revenue = info.Revenue;
    params.CountryCode = MaxSdk::GetSdkConfiguration().CountryCode;
}

}  // namespace

// --- Full-screen sources

template <typename Base>
AppLovinFullscreenSource<Base>::AppLovinFullscreenSource(MaxAdFormat format, std::string_view className,
                                                         std::string_view kindName, std::vector<std::string> adUnitIds,
                                                         std::shared_ptr<AppLovinAbTestHandler> abTests)
    : Base(AdvertisingPriority::MediationRegular),
      _format(format),
      _className(className),
      _kindName(kindName),
      _adUnitIds(std::move(adUnitIds)),
      _abTests(std::move(abTests)) {}

// The two routines and the subscribed handlers all use this; one left running would touch a
// destroyed source at the next frame, timer or callback.
template <typename Base>
AppLovinFullscreenSource<Base>::~AppLovinFullscreenSource() {
    _load.Stop();
    _reload.Stop();
    Unsubscribe(_unsubscribe);
}

// Picks the unit by failure count modulo list size: with 3 units, counts 0, 1 and 2 give the
// first, second and third, and count 3 gives the first again. The static empty string keeps the
// returned reference valid when there are no units.
template <typename Base>
const std::string& AppLovinFullscreenSource<Base>::AdUnitId() const {
    static const std::string none;
    if (_adUnitIds.empty()) return none;
    return _adUnitIds[static_cast<std::size_t>(_retryCounter) % _adUnitIds.size()];
}

template <typename Base>
bool AppLovinFullscreenSource<Base>::IsReady(const std::string& adUnitId) const {
    return _format == MaxAdFormat::Rewarded ? MaxSdk::IsRewardedAdReady(adUnitId)
                                            : MaxSdk::IsInterstitialReady(adUnitId);
}

// Needs both answers: the flag drops as soon as a show starts, while the SDK knows whether the ad
// it holds can still be shown. The placement plays no part.
template <typename Base>
bool AppLovinFullscreenSource<Base>::IsAdAvailable(const std::string&) const {
    return _available && IsReady(_loadedAdUnitId);
}

template <typename Base>
bool AppLovinFullscreenSource<Base>::IsAdDestroySupported() const {
    return AppLovinSdkSettings::IsAdDestroyEnabled(this->Type());
}

template <typename Base>
void AppLovinFullscreenSource<Base>::InitializeModule() {
    auto& locator = Quorlane::ServiceLocator();
    _adapters = CustomAdapters();
    // DestroyLoadedAd checks the wrapper and the helper for null before it uses them.
    _nativeWrapper = locator.Resolve<IAdNativeWrapper>();
    _helper = locator.Resolve<IAppLovinHelper>();
    // Dropping earlier subscriptions first keeps a repeated initialization from handling each
    // callback twice.
    Unsubscribe(_unsubscribe);
    _callbacks = &MaxSdk::Callbacks(_format);
    auto& c = *_callbacks;
    Subscribe(_unsubscribe, c.OnAdLoadedEvent, [this](const std::string& id, const MaxAdInfo& i) { OnLoaded(id, i); });
    Subscribe(_unsubscribe, c.OnAdLoadFailedEvent,
              [this](const std::string& id, const MaxErrorInfo& e) { OnLoadFailed(id, e); });
    Subscribe(_unsubscribe, c.OnAdDisplayedEvent,
              [this](const std::string& id, const MaxAdInfo& i) { OnDisplayed(id, i); });
    Subscribe(_unsubscribe, c.OnAdDisplayFailedEvent,
              [this](const std::string& id, const MaxErrorInfo& e, const MaxAdInfo& i) { OnDisplayFailed(id, e, i); });
    Subscribe(_unsubscribe, c.OnAdClickedEvent, [this](const std::string& id, const MaxAdInfo& i) {
        this->Events().AdClick.Invoke(ParamsOf(id, i, AdActionResultType::Success));
    });
    Subscribe(_unsubscribe, c.OnAdHiddenEvent, [this](const std::string& id, const MaxAdInfo& i) { OnHidden(id, i); });
    Subscribe(_unsubscribe, c.OnAdRevenuePaidEvent,
              [this](const std::string& id, const MaxAdInfo& i) { OnRevenuePaid(id, i); });
    Subscribe(_unsubscribe, c.OnAdReviewCreativeIdGeneratedEvent,
              [this](const std::string& id, const std::string& creative, const MaxAdInfo&) {
                  Quorlane::Logger().LogInfo(fmt::format("[{}] OnAdReviewCreativeIdGeneratedEvent. adUnitId: {}; {}",
                                                         _className, id, creative));
              });
    // The expired ad's info is ignored; only the replacement matters to the stored state.
    Subscribe(
        _unsubscribe, c.OnExpiredAdReloadedEvent,
        [this](const std::string& id, const MaxAdInfo&, const MaxAdInfo& fresh) { OnExpiredAdReloaded(id, fresh); });
    // OnReward is virtual with an empty default, so this subscription has an effect only in a
    // source that overrides it.
    Subscribe(_unsubscribe, c.OnAdReceivedRewardEvent,
              [this](const std::string& id, const MaxReward& r, const MaxAdInfo& i) { OnReward(id, r, i); });
}

template <typename Base>
void AppLovinFullscreenSource<Base>::StartLoadingAd() {
    Base::StartLoadingAd();
    // Without ids the attempt ends here, before AdRequested, and no response event follows.
    if (_adUnitIds.empty()) {
        Quorlane::Logger().LogError(fmt::format("[{}] No ad unit id to load", _className));
        return;
    }
    // An earlier LoadRoutine may still be waiting for its adapters; left alone, it would send a
    // second load.
    _load.Stop();
    // The unit id is read now and copied into the routine, so a later change of the retry count
    // cannot alter a load under way. Without a runner the load goes out directly and the adapters
    // are not asked.
    if (auto* runner = this->Runner())
        _load = runner->Run(LoadRoutine(AdUnitId()));
    else
        SendLoad(AdUnitId());
}

// The custom adapters first (a pre-bid may hold the load for a few frames), then the unit.
template <typename Base>
engine::Routine AppLovinFullscreenSource<Base>::LoadRoutine(std::string adUnitId) {
    // Every adapter is asked before the wait begins, so their requests can overlap instead of
    // running one after another.
    for (auto& adapter : _adapters) adapter->RequestAd(this->Type(), adUnitId);
    // The wait ends when no adapter holds the load back, or when _load is stopped. With no
    // adapters any_of is false and the load goes out without waiting a frame.
    while (std::any_of(_adapters.begin(), _adapters.end(),
                       [&](const auto& a) { return !a->IsReadyToLoad(this->Type(), adUnitId); }))
        co_await engine::NextFrame();
    SendLoad(adUnitId);
}

template <typename Base>
void AppLovinFullscreenSource<Base>::SendLoad(const std::string& adUnitId) {
    AdParams params = this->NewParams();
    params.AdUnitId = adUnitId;
    // Sent before the SDK call, so listeners see the request before its response even if the SDK
    // answers within the call.
    this->Events().AdRequested.Invoke(params);
    if (_format == MaxAdFormat::Rewarded)
        MaxSdk::LoadRewardedAd(adUnitId);
    else
        MaxSdk::LoadInterstitial(adUnitId);
}

template <typename Base>
AdParams AppLovinFullscreenSource<Base>::ParamsOf(const std::string& adUnitId, const MaxAdInfo& info,
                                                  AdActionResultType result) const {
    AdParams params = this->NewParams(result);
    FillFromAdInfo(params, adUnitId, info);
    return params;
}

// All state is stored before AdRespond is sent, so a listener that shows the ad from inside that
// event already finds it available with its info.
template <typename Base>
void AppLovinFullscreenSource<Base>::OnLoaded(const std::string& adUnitId, const MaxAdInfo& info) {
    Quorlane::Logger().LogInfo([&] {
        return fmt::format("[{}] OnAdLoadedEvent. adUnitId: {}; adInfo: {}; ", _className, adUnitId, info.ToString());
    });
    if (_abTests) _abTests->SetAbTestInfoIfNeeded(adUnitId, info.WaterfallInfo);
    _available = true;
    // Kept apart from AdUnitId(), which goes back to the first unit once the count is reset. If
    // the second unit filled, this still names the second.
    _loadedAdUnitId = adUnitId;
    _loadedInfo[adUnitId] = info;
    AdParams params = ParamsOf(adUnitId, info, AdActionResultType::Success);
    this->SetLastLoadedAdParams(std::make_shared<AdParams>(params));
    // The next load starts again at the first unit, with the shortest pause ahead of it.
    _retryCounter = 0;
    this->Events().AdRespond.Invoke(params);
}

// With 2 units, failure 1 tries the second unit at once and failure 2 ends the round with a 2
// second pause. Failure 3 moves on at once and failure 4 pauses 4 seconds. From failure 12 on,
// each full round is followed by 64 seconds.
template <typename Base>
void AppLovinFullscreenSource<Base>::OnLoadFailed(const std::string& adUnitId, const MaxErrorInfo& error) {
    AdParams params = this->NewParams(AdActionResultType::Error);
    params.AdUnitId = adUnitId;
    params.ErrorCode = error.Code;
    params.ErrorMessage = error.Message;
    _available = false;
    // Reported before any retry, so the response to this attempt precedes the request of the next
    // one.
    this->Events().AdRespond.Invoke(params);
    // Cancels a pause still running from an earlier failure, so at most one delayed retry is
    // pending.
    _reload.Stop();
    // Has to be raised before LoadAd, because AdUnitId() derives the next unit from it; otherwise
    // the same unit would be asked again.
    ++_retryCounter;
    // At least 1, so an empty list cannot cause a division by zero below.
    const int units = static_cast<int>(std::max<std::size_t>(1, _adUnitIds.size()));
    if (_retryCounter % units != 0) {
        this->LoadAd();
        return;
    }
    // The count is a multiple of units here, so the division gives the number of completed rounds.
    // With a single unit each failure is a round: 2, 4, 8 seconds and so on.
    const int factor = std::min(MaxTimeoutFactor, _retryCounter / units);
    const double delay = std::pow(2.0, factor);
    Quorlane::Logger().LogInfo([&] {
        return fmt::format("[{}] {} timeout added on {} retry with {}, ", _className, _kindName, _retryCounter,
                           adUnitId) +
               fmt::format("ad units count = {}, timeout factor = {} delay = {}", units, factor, delay);
    });
    // The pause depends on the runner; without one, no delayed retry is scheduled here.
    if (auto* runner = this->Runner()) _reload = runner->Run(static_cast<float>(delay), [this] { this->LoadAd(); });
}

template <typename Base>
void AppLovinFullscreenSource<Base>::ShowLoadedAd() {
    const auto it = _loadedInfo.find(_loadedAdUnitId);
    // A unit without stored info yields empty ad info, so the attempt is still reported.
    const MaxAdInfo info = it == _loadedInfo.end() ? MaxAdInfo{} : it->second;
    this->ReportTryShow(ParamsOf(_loadedAdUnitId, info, AdActionResultType::Unknown));
    // Cleared before the SDK call, since a callback fired inside that call may already bring in
    // the next ad and set the flag to true.
    _available = false;
    const std::string placement = this->AdSourceData().CachedPlacement;
    if (_format == MaxAdFormat::Rewarded)
        MaxSdk::ShowRewardedAd(_loadedAdUnitId, placement);
    else
        MaxSdk::ShowInterstitial(_loadedAdUnitId, placement);
}

template <typename Base>
void AppLovinFullscreenSource<Base>::OnDisplayed(const std::string& adUnitId, const MaxAdInfo& info) {
    this->ReportShown(ParamsOf(adUnitId, info, AdActionResultType::Success));
}

// A failed show goes through ReportShown as well, with an Error result, so success and failure
// arrive by the same path. The ad counts as spent, and the reload that otherwise follows hiding is
// done here.
template <typename Base>
void AppLovinFullscreenSource<Base>::OnDisplayFailed(const std::string& adUnitId, const MaxErrorInfo& error,
                                                     const MaxAdInfo& info) {
    AdParams params = ParamsOf(adUnitId, info, AdActionResultType::Error);
    params.ErrorCode = error.Code;
    params.ErrorMessage = error.Message;
    _available = false;
    this->ReportShown(params);
    this->LoadAd();
}

template <typename Base>
void AppLovinFullscreenSource<Base>::OnRevenuePaid(const std::string& adUnitId, const MaxAdInfo& info) {
    AdParams params = ParamsOf(adUnitId, info, AdActionResultType::Success);
    params.ImpressionParameters = ImpressionParameters(info, params.CountryCode);
    this->Events().ImpressionDataReceived.Invoke(params);
}

// The SDK has replaced an ad by itself, so availability and the retry count stay as they are and
// only the stored data changes.
template <typename Base>
void AppLovinFullscreenSource<Base>::OnExpiredAdReloaded(const std::string& adUnitId, const MaxAdInfo& info) {
    _loadedInfo[adUnitId] = info;
    AdParams params = ParamsOf(adUnitId, info, AdActionResultType::Success);
    // The last loaded params describe the ad a show would use, so a replacement on another unit
    // must not overwrite them.
    if (adUnitId == _loadedAdUnitId) this->SetLastLoadedAdParams(std::make_shared<AdParams>(params));
    this->Events().AdDataRefreshed.Invoke(params);
}

template <typename Base>
std::string_view AppLovinFullscreenSource<Base>::DestroyFailureText() const {
    return _format == MaxAdFormat::Rewarded ? "Failed to destroy rewarded ad: " : "Failed to destroy inter ad: ";
}

// Clears the source's state and requests a new ad whether or not the destroy succeeded; the
// outcome only decides which event is sent.
template <typename Base>
void AppLovinFullscreenSource<Base>::DestroyLoadedAd() {
    // Copied because the member is cleared below, while the id is still needed for the erase and
    // the final event.
    const std::string adUnitId = _loadedAdUnitId;
    const auto it = _loadedInfo.find(adUnitId);
    const MaxAdInfo info = it == _loadedInfo.end() ? MaxAdInfo{} : it->second;
    this->Events().AdTryDestroy.Invoke(ParamsOf(adUnitId, info, AdActionResultType::Unknown));
    std::string error;
    auto ad = _helper ? _helper->DestroyableAd(this->Type()) : nullptr;
    bool destroyed = false;
    // The first missing piece gives the error text, and DestroyAd is reached only when all three
    // are present. The same string is passed to it, so what it writes there reaches the log and
    // ErrorMessage.
    if (!_nativeWrapper)
        error = "no native ad wrapper";
    else if (!ad)
        error = "no destroyable ad wrapper";
    else if (adUnitId.empty())
        error = "no loaded ad";
    else
        destroyed = _nativeWrapper->DestroyAd(*ad, adUnitId, error);
    // The state is reset before the result event, so listeners to that event no longer find the
    // old ad available.
    _retryCounter = 0;
    _available = false;
    _loadedInfo.erase(adUnitId);
    _loadedAdUnitId.clear();
    this->ForgetLoadedAd();
    if (destroyed) {
        this->Events().AdDestroy.Invoke(ParamsOf(adUnitId, info, AdActionResultType::Success));
    } else {
        Quorlane::Logger().LogError(std::string(DestroyFailureText()) + error);
        AdParams params = ParamsOf(adUnitId, info, AdActionResultType::Error);
        params.ErrorMessage = error;
        this->Events().AdDestroyFailed.Invoke(params);
    }
    this->LoadAd();
}

// The member bodies live in this source file, so other files can link only against the bases
// instantiated here. A source with another base needs its own line.
template class AppLovinFullscreenSource<AbstractInterstitialSource>;
template class AppLovinFullscreenSource<AbstractRewardedSource>;

// There is no reward callback to rely on, so hiding counts as a full watch, reported before the
// hide itself.
void AppLovinInterstitialSource::OnHidden(const std::string& adUnitId, const MaxAdInfo& info) {
    ReportFullyWatched(ParamsOf(adUnitId, info, AdActionResultType::Success));
    ReportHidden(ParamsOf(adUnitId, info, AdActionResultType::Success));
    LoadAd();
}

// No full watch is reported here: an ad closed without a reward only reports that it was hidden.
void AppLovinRewardedSource::OnHidden(const std::string& adUnitId, const MaxAdInfo& info) {
    ReportHidden(ParamsOf(adUnitId, info, AdActionResultType::Success));
    LoadAd();
}

// Only the fact of the reward counts; its contents are not passed on. The next load is left to
// OnHidden.
void AppLovinRewardedSource::OnReward(const std::string& adUnitId, const MaxReward&, const MaxAdInfo& info) {
    ReportFullyWatched(ParamsOf(adUnitId, info, AdActionResultType::Success));
}

// --- Banner

AppLovinBannerSource::AppLovinBannerSource(std::string adUnitId, Look look,
                                           std::shared_ptr<AppLovinAbTestHandler> abTests)
    : AbstractBannerSource(AdvertisingPriority::MediationMalfunction),
      _adUnitId(std::move(adUnitId)),
      _look(look),
      _abTests(std::move(abTests)) {}

// Ends a show still waiting for a load and removes the handlers, as both would use this after its
// destruction.
AppLovinBannerSource::~AppLovinBannerSource() {
    _showing.Stop();
    Unsubscribe(_unsubscribe);
}

void AppLovinBannerSource::InitializeModule() {
    _adapters = CustomAdapters();
    Unsubscribe(_unsubscribe);
    _callbacks = &MaxSdk::Banner();
    auto& c = *_callbacks;
    Subscribe(_unsubscribe, c.OnAdLoadedEvent, [this](const std::string& id, const MaxAdInfo& i) { OnLoaded(id, i); });
    Subscribe(_unsubscribe, c.OnAdLoadFailedEvent,
              [this](const std::string& id, const MaxErrorInfo& e) { OnLoadFailed(id, e); });
    // The id argument is dropped because ParamsOf reports the source's single unit.
    Subscribe(_unsubscribe, c.OnAdClickedEvent, [this](const std::string&, const MaxAdInfo& i) {
        Events().AdClick.Invoke(ParamsOf(i, AdActionResultType::Success));
    });
    Subscribe(_unsubscribe, c.OnAdRevenuePaidEvent,
              [this](const std::string& id, const MaxAdInfo& i) { OnRevenuePaid(id, i); });
    Subscribe(_unsubscribe, c.OnAdExpandedEvent, [](const std::string& id, const MaxAdInfo&) {
        Quorlane::Logger().LogInfo("[AppLovinBannerSource] OnAdExpandedEvent. adUnitId: " + id);
    });
    Subscribe(_unsubscribe, c.OnAdCollapsedEvent, [](const std::string& id, const MaxAdInfo&) {
        Quorlane::Logger().LogInfo("[AppLovinBannerSource] OnAdCollapsedEvent. adUnitId: " + id);
    });
}

// A created banner loads and refreshes by itself; only the first load creates it.
void AppLovinBannerSource::StartLoadingAd() {
    AbstractBannerSource::StartLoadingAd();
    if (_adUnitId.empty()) {
        Quorlane::Logger().LogError("[AppLovinBannerSource] No ad unit id to load");
        return;
    }
    // Later calls stop here without another AdRequested, until ResetBanner clears the flag.
    if (_created) return;
    // The adapters are told about the request but not waited for, unlike in the full-screen
    // LoadRoutine.
    for (auto& adapter : _adapters) adapter->RequestAd(AdType::Banner, _adUnitId);
    AdParams params = NewParams();
    params.AdUnitId = _adUnitId;
    Events().AdRequested.Invoke(params);
    // Creation comes first because the colour and the placement are then set on that banner by its
    // unit id.
    MaxSdk::CreateBanner(_adUnitId, _look.Position);
    MaxSdk::SetBannerBackgroundColor(_adUnitId, _look.BackgroundColor);
    MaxSdk::SetBannerPlacement(_adUnitId, AdSourceData().CachedPlacement);
    _created = true;
    Quorlane::Logger().LogInfo("[AppLovinBannerSource] Banner created");
}

AdParams AppLovinBannerSource::ParamsOf(const MaxAdInfo& info, AdActionResultType result) const {
    AdParams params = NewParams(result);
    FillFromAdInfo(params, _adUnitId, info);
    return params;
}

// Also handles the banner's own refreshes, so the network name and the last loaded params follow
// the newest ad.
void AppLovinBannerSource::OnLoaded(const std::string& adUnitId, const MaxAdInfo& info) {
    if (_abTests) _abTests->SetAbTestInfoIfNeeded(adUnitId, info.WaterfallInfo);
    _networkName = info.NetworkName;
    _loaded = true;
    _readyToShow = true;
    AdParams params = ParamsOf(info, AdActionResultType::Success);
    SetLastLoadedAdParams(std::make_shared<AdParams>(params));
    Events().AdRespond.Invoke(params);
    // Preferred by the provider only once it has a banner.
    SetPriority(AdvertisingPriority::MediationRegular);
}

// Only reports the failure. _loaded is left alone, so a banner that loaded earlier stays available
// after a failed refresh.
void AppLovinBannerSource::OnLoadFailed(const std::string&, const MaxErrorInfo& error) {
    AdParams params = NewParams(AdActionResultType::Error);
    params.AdUnitId = _adUnitId;
    params.ErrorCode = error.Code;
    params.ErrorMessage = error.Message;
    Events().AdRespond.Invoke(params);
}

void AppLovinBannerSource::ShowBanner(const AdShowParameters& parameters) {
    AbstractBannerSource::ShowBanner(parameters);
    _readyToShow = _loaded;
    if (!_readyToShow) LoadAd();
    ReportTryShow(NewParams());
    // Replaces a show still waiting, so two calls in a row do not display and report the banner
    // twice.
    _showing.Stop();
    // The routine serves both cases, since its loop is skipped when a banner is loaded. Without a
    // runner nothing can wait, so the banner appears only if it is already there.
    if (auto* runner = Runner())
        _showing = runner->Run(ShowWhenLoaded());
    else if (_loaded)
        ActuallyShow();
}

// Watches _loaded once a frame until OnLoaded sets it. Stopping _showing, as HideBanner and
// ResetBanner do, ends the wait without showing.
engine::Routine AppLovinBannerSource::ShowWhenLoaded() {
    while (!_loaded) co_await engine::NextFrame();
    ActuallyShow();
}

void AppLovinBannerSource::ActuallyShow() {
    Quorlane::Logger().LogInfo("[AppLovinBannerSource] Actually show ad");
    MaxSdk::ShowBanner(_adUnitId);
    MaxSdk::SetBannerPlacement(_adUnitId, AdSourceData().CachedPlacement);
    AdParams params = NewParams(AdActionResultType::Success);
    params.AdUnitId = _adUnitId;
    // No ad info is at hand here, so the network name comes from the copy OnLoaded kept.
    params.AdNetworkName = _networkName;
    ReportShown(params);
    _shown = true;
    // The list is moved out before the loop, so a handler that leads to new cached reports cannot
    // change the vector being walked. These reports follow ReportShown, which keeps revenue behind
    // the show it belongs to.
    auto cached = std::move(_cachedRevenue);
    _cachedRevenue.clear();
    for (const auto& report : cached) Events().ImpressionDataReceived.Invoke(report);
}

void AppLovinBannerSource::OnRevenuePaid(const std::string&, const MaxAdInfo& info) {
    AdParams params = ParamsOf(info, AdActionResultType::Success);
    params.ImpressionParameters = ImpressionParameters(info, params.CountryCode);
    // Revenue that arrives while the banner is not shown, before the first show or after a hide,
    // is held until ActuallyShow sends it.
    if (!_shown) {
        Quorlane::Logger().LogInfo("[AppLovinBannerSource] OnAdRevenuePaidEvent. Cached to be sent later.");
        _cachedRevenue.push_back(std::move(params));
        return;
    }
    Events().ImpressionDataReceived.Invoke(params);
}

void AppLovinBannerSource::HideBanner() {
    // Stopped first, or a show still waiting for a load would bring the banner back. The banner
    // stays created and loaded, so the next ShowBanner need not wait.
    _showing.Stop();
    MaxSdk::HideBanner(_adUnitId);
    _shown = false;
}

// Returns to the state before creation, so the next load creates a new banner. Cached revenue
// reports are kept and go out with the next show.
void AppLovinBannerSource::ResetBanner() {
    _showing.Stop();
    if (_created) MaxSdk::DestroyBanner(_adUnitId);
    _created = false;
    _loaded = false;
    _readyToShow = false;
    _shown = false;
    _networkName.clear();
    ForgetLoadedAd();
}

}  // namespace sdk
