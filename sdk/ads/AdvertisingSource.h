#pragma once
// One mediation service's ads of one type. A source loads by itself through AdsLoader (which
// waits until the advertising settings allow loading), reports every step of an ad as source
// events, and is shown by its type's provider.

#include "sdk/ads/AdvertisingTypes.h"

#include "sdk/core/utils/Event.h"

#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

class AdvertisingSettings;
class IRoutineRunner;
class IServiceLocator;

class AdsLoader {
public:
    virtual ~AdsLoader();

    // The routine runner and the advertising settings.
    void ResolveDependencies(IServiceLocator& locator);
    // The source's own start, then its first load.
    void Initialize();
    void LoadAd();
    // Auto-loading is on, or the type may load now.
    bool IsAdCanBeLoaded() const;
    bool IsLoadRequested() const { return _loadWaiting; }

    virtual AdType Type() const = 0;
    virtual std::string_view ClassName() const = 0;

protected:
    virtual void InitializeModule() {}
    // Base: logs and forgets the routine; the mediation-specific source then sends its request.
    virtual void StartLoadingAd();

    IRoutineRunner* Runner() const { return _runner.get(); }

private:
    engine::Routine WaitAndLoad();
    void LoadNow();

    std::shared_ptr<IRoutineRunner> _runner;
    AdvertisingSettings* _settings = nullptr;
    engine::RoutineHandle _loading;
    bool _loadWaiting = false;
};

struct AdvertisingSourceEvents {
    Event<const AdParams&> ImpressionDataReceived, AdRequested, AdRespond, AdTryShow, AdOpened, AdClosed, AdClick,
        AdTryDestroy, AdDestroy, AdDestroyFailed, AdFullyWatch, AdDataRefreshed;
};

class AdvertisingSourceBase : public AdsLoader {
public:
    struct SourceData {
        bool IsFullyWatched = false;
        std::string CachedPlacement;
        std::shared_ptr<const AdParams> LastLoadedAdParams;
        std::optional<AdReplacement> ReplacementData;
    };

    AdvertisingPriority Priority() const { return _priority; }
    void SetPriority(AdvertisingPriority priority);
    Event<>& PriorityChanged() { return _priorityChanged; }

    AdvertisingSourceEvents& Events() { return _events; }
    const SourceData& AdSourceData() const { return _data; }

    virtual std::string MediationName() const = 0;
    virtual bool IsAdAvailable(const std::string& placement) const = 0;
    virtual bool IsAdDestroySupported() const { return false; }
    // Destroys the loaded ad so that a fresh one loads.
    virtual void DestroyLoadedAd() {}

protected:
    explicit AdvertisingSourceBase(AdvertisingPriority priority = AdvertisingPriority::DefaultPriority)
        : _priority(priority) {}

    // Parameters of a new event of this source, at the cached placement.
    AdParams NewParams(AdActionResultType result = AdActionResultType::Unknown) const;
    void SetLastLoadedAdParams(std::shared_ptr<const AdParams> params) { _data.LastLoadedAdParams = std::move(params); }
    void ForgetLoadedAd() { _data.LastLoadedAdParams.reset(); }
    void SetCachedPlacement(std::string placement) { _data.CachedPlacement = std::move(placement); }
    void SetReplacementData(std::optional<AdReplacement> data) { _data.ReplacementData = std::move(data); }

    // The invoker: fills in what each report needs, then raises the event.
    void ReportTryShow(AdParams params);
    void ReportShown(AdParams params);
    void ReportHidden(AdParams params);
    void ReportFullyWatched(AdParams params);

private:
    void AttachReplacement(AdParams& params) const;

    AdvertisingPriority _priority;
    Event<> _priorityChanged;
    AdvertisingSourceEvents _events;
    SourceData _data;
};

class AbstractInterstitialSource : public AdvertisingSourceBase {
public:
    AdType Type() const final { return AdType::Interstitial; }
    // Keeps the request's replacement data and placement, then shows.
    void ShowInterstitial(const AdShowParameters& parameters);

protected:
    using AdvertisingSourceBase::AdvertisingSourceBase;
    virtual void ShowLoadedAd() = 0;
};

class AbstractRewardedSource : public AdvertisingSourceBase {
public:
    AdType Type() const final { return AdType::RewardedVideo; }
    void ShowRewardedVideo(const AdShowParameters& parameters);

protected:
    using AdvertisingSourceBase::AdvertisingSourceBase;
    virtual void ShowLoadedAd() = 0;
};

class AbstractBannerSource : public AdvertisingSourceBase {
public:
    AdType Type() const final { return AdType::Banner; }
    virtual bool IsBannerReadyToShow() const = 0;
    // Keeps the placement; the mediation-specific banner shows it.
    virtual void ShowBanner(const AdShowParameters& parameters);
    virtual void HideBanner() {}
    // Forgets the placement, resets the source and loads a new banner.
    virtual void DestroyBanner();

protected:
    using AdvertisingSourceBase::AdvertisingSourceBase;
    virtual void ResetBanner() {}
};

}  // namespace sdk
