/*
 * Plays the part of an ad network on desktop: three sources load and show pretend ads against one
 * shared network object. A load runs from StartLoadingAd through AnswerLoad to
 * DesktopAdSource::Load, which returns an ad at once or, given a runner, schedules a retry. A
 * full-screen show passes TakeForDisplay and MarkShowing and finishes in End, reached from the
 * timer, FinishAd or CloseAd; the end handler then asks for the next ad. Banners share the loading
 * path but not the showing one.
 */
#include "sdk/ads/desktop/DesktopMediation.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/utils/IRoutineRunner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace sdk {

namespace {
constexpr int MaxBackOffFactor = 6;
}

DesktopAdNetwork::DesktopAdNetwork() {
    // The settings are copied once here, so later changes to a live network go through its
    // setters.
    const auto& settings = DesktopMediationSettings::Instance();
    for (AdType type : {AdType::RewardedVideo, AdType::Interstitial, AdType::Banner}) {
        _fill[type] = HasAllBits(settings.FilledAdTypes, type);
        _revenue[type] = settings.Revenue;
    }
    _adSeconds = settings.AdSeconds;
}

bool DesktopAdNetwork::HasFill(AdType type) const {
    auto it = _fill.find(type);
    return it != _fill.end() && it->second;
}

double DesktopAdNetwork::Revenue(AdType type) const {
    auto it = _revenue.find(type);
    return it == _revenue.end() ? 0.0 : it->second;
}

// One-shot: reading the failure also clears it, so the display after that can succeed.
bool DesktopAdNetwork::TakeDisplayFailure(AdType type) {
    auto it = _failDisplay.find(type);
    if (it == _failDisplay.end() || !it->second) return false;
    it->second = false;
    return true;
}

std::optional<AdType> DesktopAdNetwork::ShowingAd() const {
    if (!_showing) return std::nullopt;
    return _showing->Type();
}

void DesktopAdNetwork::FinishAd() {
    if (_showing) _showing->End(true);
}

void DesktopAdNetwork::CloseAd() {
    if (_showing) _showing->End(false);
}

int DesktopAdNetwork::Loads(AdType type) const {
    auto it = _loads.find(type);
    return it == _loads.end() ? 0 : it->second;
}

// --- One source's ads

DesktopAdSource::~DesktopAdSource() {
    _retry.Stop();
    _timer.Stop();
    // The network holds a raw pointer to the showing source, which would dangle after this.
    // Another source's ad is left on screen.
    if (_network && _network->_showing == this) _network->_showing = nullptr;
}

std::shared_ptr<const AdParams> DesktopAdSource::Load(AdParams params, IRoutineRunner* runner) {
    const AdType type = _owner.Type();
    // Counted before the fill check, so unfilled loads count too: if two loads fail and the third
    // fills, its creative id ends in 3.
    ++_network->_loads[type];
    // A load from the running retry keeps that routine: it ends, or waits again, when the load returns.
    if (!_retrying) _retry.Stop();
    if (_network->HasFill(type)) {
        _retries = 0;
        params.ActionResultType = static_cast<int>(AdActionResultType::Success);
        params.AdNetworkName = "DesktopNetwork";
        params.CreativeId = fmt::format("desktop-{}-{}", engine::EnumName(type), _network->Loads(type));
        params.AdUnitId = fmt::format("desktop-{}", engine::EnumName(type));
        params.Revenue = _network->Revenue(type);
        _loaded = std::make_shared<AdParams>(params);
        return _loaded;
    }
    ++_retries;
    // The exponent is capped, not the number of retries: the first failure gives 2 seconds, the
    // second 4, the sixth 64, and the seventh again 64.
    const double delay = std::pow(2.0, std::min(MaxBackOffFactor, _retries));
    if (!runner) return nullptr;
    // The delay as the runner's delayed call takes it.
    _retryDelay = static_cast<float>(delay);
    // Inside a retry the running routine is told to go round again; starting another would replace
    // the handle of the one now executing.
    if (_retrying)
        _retryAgain = true;
    else
        _retry = runner->Run(Retries());
    return nullptr;
}

// Waits, asks the owner to load, and repeats while that load finds no fill. Load reports back
// through _retryAgain, which is cleared before the call so that an old request cannot cause
// another round. If LoadAd does not get as far as Load, the flag stays false and the routine ends.
engine::Routine DesktopAdSource::Retries() {
    for (;;) {
        co_await engine::WaitForSecondsRealtime(_retryDelay);
        _retryAgain = false;
        {
            // Resets the flag on scope exit, even by exception; left set, it would make later
            // loads believe they run inside a retry.
            struct Retrying {
                bool& flag;
                ~Retrying() { flag = false; }
            } retrying{_retrying};
            _retrying = true;
            _owner.LoadAd();
        }
        if (!_retryAgain) co_return;
    }
}

bool DesktopAdSource::TakeForDisplay() {
    // A planned failure is used up even when no ad is loaded. The loaded ad stays held here;
    // MarkShowing or Forget drops it.
    if (_network->TakeDisplayFailure(_owner.Type())) return false;
    return _loaded != nullptr;
}

void DesktopAdSource::MarkShowing(IRoutineRunner* runner, std::function<void(bool)> end) {
    _loaded.reset();
    _end = std::move(end);
    _network->_showing = this;
    const float seconds = _network->AdSeconds();
    // Without a runner, or with zero seconds, no timer starts and the ad waits for FinishAd or
    // CloseAd.
    if (runner && seconds > 0.0f) _timer = runner->Run(seconds, [this] { End(true); });
}

void DesktopAdSource::End(bool watched) {
    // The first end wins: if CloseAd comes before the timer, a later End finds the slot empty and
    // does nothing.
    if (_network->_showing != this) return;
    _network->_showing = nullptr;
    _timer.Stop();
    // Moved out before the call, because the handler starts a new load and a show following from
    // it may store its own handler in _end.
    auto end = std::move(_end);
    _end = nullptr;
    if (end) end(watched);
}

// --- Sources

namespace {

// The common load answer of the three kinds.
void AnswerLoad(DesktopAdSource& ad, AdParams params, IRoutineRunner* runner, AdvertisingSourceEvents& events,
                const std::function<void(std::shared_ptr<const AdParams>)>& keep) {
    events.AdRequested.Invoke(params);
    if (auto loaded = ad.Load(params, runner)) {
        // Stored before the response goes out, so a listener that reacts to it already finds the
        // ad.
        keep(loaded);
        events.AdRespond.Invoke(*loaded);
        return;
    }
    params.ActionResultType = static_cast<int>(AdActionResultType::Error);
    params.ErrorCode = static_cast<int>(AdActionResultType::NotAvailable);
    params.ErrorMessage = "No fill";
    events.AdRespond.Invoke(params);
}

}  // namespace

template <typename Base, bool kClosedCountsAsWatched>
void DesktopFullscreenSource<Base, kClosedCountsAsWatched>::StartLoadingAd() {
    Base::StartLoadingAd();
    AnswerLoad(_ad, this->NewParams(), this->Runner(), this->Events(),
               [this](std::shared_ptr<const AdParams> p) { this->SetLastLoadedAdParams(std::move(p)); });
}

template <typename Base, bool kClosedCountsAsWatched>
void DesktopFullscreenSource<Base, kClosedCountsAsWatched>::ShowLoadedAd() {
    this->ReportTryShow(this->NewParams());
    if (!_ad.TakeForDisplay()) {
        _ad.Forget();
        this->ReportShown(this->NewParams(AdActionResultType::Error));
        this->LoadAd();
        return;
    }
    // Marked as showing before ReportShown, so a listener can already end the ad. After CloseAd,
    // watched is false: an interstitial still reports fully watched, a rewarded video goes
    // straight to hidden.
    _ad.MarkShowing(this->Runner(), [this](bool watched) {
        if (watched || kClosedCountsAsWatched) this->ReportFullyWatched(this->NewParams(AdActionResultType::Success));
        this->ReportHidden(this->NewParams());
        this->LoadAd();
    });
    this->ReportShown(this->NewParams(AdActionResultType::Success));
}

template <typename Base, bool kClosedCountsAsWatched>
void DesktopFullscreenSource<Base, kClosedCountsAsWatched>::DestroyLoadedAd() {
    this->Events().AdTryDestroy.Invoke(this->NewParams());
    _ad.Forget();
    // Restarts the back-off, so if the load below finds no fill the next wait is 2 seconds.
    _ad.ResetRetries();
    this->ForgetLoadedAd();
    this->Events().AdDestroy.Invoke(this->NewParams(AdActionResultType::Success));
    this->LoadAd();
}

// The template's members are defined in this file, so each combination used elsewhere must be
// instantiated here to link.
template class DesktopFullscreenSource<AbstractInterstitialSource, true>;
template class DesktopFullscreenSource<AbstractRewardedSource, false>;

void DesktopBannerSource::StartLoadingAd() {
    AbstractBannerSource::StartLoadingAd();
    AnswerLoad(_ad, NewParams(), Runner(), Events(), [this](std::shared_ptr<const AdParams> p) {
        SetLastLoadedAdParams(std::move(p));
        // Preferred once it has a banner.
        SetPriority(AdvertisingPriority::MediationRegular);
    });
}

void DesktopBannerSource::ShowBanner(const AdShowParameters& parameters) {
    AbstractBannerSource::ShowBanner(parameters);
    if (!_ad.IsLoaded()) LoadAd();
    ReportTryShow(NewParams());
    // The load above may have found no fill. Then the try is reported but no show, and _shown
    // keeps its value.
    if (!_ad.IsLoaded()) return;
    Quorlane::Logger().LogInfo("[DesktopBannerSource] Actually show ad");
    _shown = true;
    ReportShown(NewParams(AdActionResultType::Success));
}

void DesktopBannerSource::ResetBanner() {
    _shown = false;
    _ad.Forget();
    ForgetLoadedAd();
}

// --- Mediator

DesktopMediator::DesktopMediator(std::shared_ptr<DesktopAdNetwork> network)
    : _banner(std::make_shared<DesktopBannerSource>(network)) {
    _sources.push_back(std::make_shared<DesktopRewardedSource>(network));
    _sources.push_back(std::make_shared<DesktopInterstitialSource>(network));
    _sources.push_back(_banner);
}

void DesktopMediator::Initialize(bool isTrackingEnabled) {
    AbstractInitializable::Initialize(isTrackingEnabled);
    Quorlane::Logger().LogInfo("[DesktopMediator] Start: the desktop stand-in has no ad network");
    InvokeOnServiceInitialized(InitializationStatus::Success);
}

void DesktopMediator::ValidateIntegration() {
    Quorlane::Logger().LogInfo("[DesktopMediator] The desktop stand-in needs no integration");
}

void DesktopMediationConfiguration::Configure() {
    auto& locator = Quorlane::ServiceLocator();
    auto network = std::make_shared<DesktopAdNetwork>();
    // Binds the same object the sources use, so fill or failures set through the locator reach
    // them.
    locator.Bind<DesktopAdNetwork>().FromInstance(network);
    locator.Bind<IAdvertisingMediator>().AddInstance(std::make_shared<DesktopMediator>(network));
}

}  // namespace sdk
