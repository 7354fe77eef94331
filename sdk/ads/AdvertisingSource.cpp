/*
 * Drives a source's loading and fills in its event reports. A load request waits, frame by frame
 * if needed, until the settings allow it, and is then passed to StartLoadingAd. Showing stores the
 * request's placement first, because the reports that follow are built from that stored data. For
 * a rewarded ad, the watched mark set between opening and closing decides whether the close counts
 * as a success or a skip.
 */
#include "sdk/ads/AdvertisingSource.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/settings/AdvertisingSettings.h"
#include "sdk/core/utils/IRoutineRunner.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <exception>

namespace sdk {

AdsLoader::~AdsLoader() {
    // The waiting routine works on this object, so it must not resume after the object is gone.
    _loading.Stop();
}

void AdsLoader::ResolveDependencies(IServiceLocator& locator) {
    _runner = locator.Resolve<IRoutineRunner>();
    _settings = &AdvertisingSettings::Instance();
}

void AdsLoader::Initialize() {
    InitializeModule();
    LoadAd();
}

void AdsLoader::LoadAd() {
    // One pending request is enough. The mark is cleared in the base StartLoadingAd, so an
    // override that does not call it would have all later loads dropped here.
    if (_loadWaiting) {
        Quorlane::Logger().LogInfo([this] { return std::string(ClassName()) + " LoadAd already was requested"; });
        return;
    }
    Quorlane::Logger().LogInfo([this] { return std::string(ClassName()) + " LoadAd requested"; });
    _loadWaiting = true;
    if (!_runner) {
        // No frame loop to wait on: load when allowed now.
        if (IsAdCanBeLoaded()) StartLoadingAd();
        return;
    }
    if (_runner->CanRun() && IsAdCanBeLoaded()) {
        // The waiting routine would load at once and end: load here, as it would, without making one.
        LoadNow();
        return;
    }
    _loading = _runner->Run(WaitAndLoad());
}

// Catching here also protects the caller: AddSource reaches this through Initialize and still has
// to subscribe to the source's events afterwards.
void AdsLoader::LoadNow() {
    // A routine's exception is logged and ends only that routine; so it is here.
    try {
        StartLoadingAd();
    } catch (const std::exception& e) {
        engine::Log::Error("Routine threw: {}", e.what());
    } catch (...) {
        engine::Log::Error("Routine threw a non-standard exception");
    }
}

engine::Routine AdsLoader::WaitAndLoad() {
    while (!IsAdCanBeLoaded()) co_await engine::NextFrame();
    StartLoadingAd();
}

bool AdsLoader::IsAdCanBeLoaded() const {
    const AdvertisingSettings& settings = _settings ? *_settings : AdvertisingSettings::Instance();
    // The mask must hold all bits of the type: for a type with the value 4, a mask of 5 allows
    // loading and a mask of 3 does not.
    return settings.IsAdAutoLoadingEnabled || HasAllBits(settings.ActiveLoadingAdModules, Type());
}

void AdsLoader::StartLoadingAd() {
    Quorlane::Logger().LogInfo([&] {
        return fmt::format("{} LoadAd {} loading available => mediation request", ClassName(),
                           engine::EnumName(Type()));
    });
    _loadWaiting = false;
    _loading = {};
}

void AdvertisingSourceBase::SetPriority(AdvertisingPriority priority) {
    // An unchanged priority raises no event, which spares the provider a new sort and a new choice
    // of banner.
    if (priority == _priority) return;
    _priority = priority;
    _priorityChanged.Invoke();
}

AdParams AdvertisingSourceBase::NewParams(AdActionResultType result) const {
    AdParams params;
    params.AdType = Type();
    params.AdTypeName = engine::EnumName(Type());
    params.ActionResultType = static_cast<int>(result);
    params.MediationName = MediationName();
    params.Placement = _data.CachedPlacement;
    return params;
}

void AdvertisingSourceBase::AttachReplacement(AdParams& params) const {
    // The else branch matters when the caller reuses parameters: it removes replacement data left
    // from an earlier ad.
    if (_data.ReplacementData)
        params.AdReplacementData = _data.ReplacementData->Data;
    else
        params.AdReplacementData.reset();
}

void AdvertisingSourceBase::ReportTryShow(AdParams params) {
    // Without a remembered ad, the creative and network already in params are kept.
    if (_data.LastLoadedAdParams) {
        params.CreativeId = _data.LastLoadedAdParams->CreativeId;
        params.AdNetworkName = _data.LastLoadedAdParams->AdNetworkName;
    }
    AttachReplacement(params);
    _events.AdTryShow.Invoke(params);
}

void AdvertisingSourceBase::ReportShown(AdParams params) {
    AttachReplacement(params);
    _events.AdOpened.Invoke(params);
    _data.IsFullyWatched = false;
}

void AdvertisingSourceBase::ReportHidden(AdParams params) {
    // Only a rewarded ad can be skipped. Closed before ReportFullyWatched it gives Skip (2),
    // closed after it Success (1); other types give Success.
    const bool skipped = params.AdType == AdType::RewardedVideo && !_data.IsFullyWatched;
    params.ActionResultType = static_cast<int>(skipped ? AdActionResultType::Skip : AdActionResultType::Success);
    AttachReplacement(params);
    // The state is cleared before the event is raised, because a handler may start the next show
    // at once and its new replacement data must not be wiped.
    _data.IsFullyWatched = false;
    _data.ReplacementData.reset();
    _events.AdClosed.Invoke(params);
}

void AdvertisingSourceBase::ReportFullyWatched(AdParams params) {
    _data.IsFullyWatched = true;
    AttachReplacement(params);
    _events.AdFullyWatch.Invoke(params);
}

void AbstractInterstitialSource::ShowInterstitial(const AdShowParameters& parameters) {
    // A request without replacement data clears what an earlier one left. Both values are set
    // before ShowLoadedAd, as reports raised during it read them.
    SetReplacementData(parameters.AdReplacementData);
    SetCachedPlacement(parameters.Placement);
    ShowLoadedAd();
}

void AbstractRewardedSource::ShowRewardedVideo(const AdShowParameters& parameters) {
    // Unlike ShowInterstitial, this does not store the request's replacement data.
    SetCachedPlacement(parameters.Placement);
    ShowLoadedAd();
}

void AbstractBannerSource::ShowBanner(const AdShowParameters& parameters) {
    SetCachedPlacement(parameters.Placement);
}

void AbstractBannerSource::DestroyBanner() {
    SetCachedPlacement({});
    // The reset comes before LoadAd so that it cannot undo the new load. If a load is already
    // pending, LoadAd returns and that one supplies the banner.
    ResetBanner();
    LoadAd();
}

}  // namespace sdk
