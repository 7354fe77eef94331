#include "sdk/providers/crosspromo/CrossPromoBannerSource.h"

#include "sdk/providers/crosspromo/CrossPromoMediator.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/settings/AdvertisingSettings.h"
#include "sdk/core/settings/CrossPromoSettings.h"
#include "sdk/core/utils/EngineRoutinesUtility.h"
#include "sdk/core/utils/IRoutineRunner.h"

#include <algorithm>

namespace sdk {

namespace {

constexpr const char* kStartCycle = "[CrossPromo Manager] Start loading cycle.";
constexpr const char* kShutdownCycle = "[CrossPromo Manager] Shutdown loading cycle.";

// The first picture art of the creative; video creatives are not played here.
const ArtInfoModel* ImageArt(const PromotionModel& promotion) {
    for (const auto& art : promotion.ArtInfoModels)
        if (art.ContentType == "IMAGE") return &art;
    return nullptr;
}

}  // namespace

// One creative's load, which its pictures answer into. The loaders hold it through their
// callbacks, so a late answer still finds it; the source reuses it while none holds it.
struct CrossPromoBannerSource::Loading final : ICrossPromoArtAnswer {
    // Parts: the content, the background and the download button; the content decides.
    static constexpr int ContentPart = 0;
    static constexpr int BackgroundPart = 1;
    static constexpr int DownloadButtonPart = 2;
    static constexpr int Parts = 3;

    // Null once the source is gone or has moved on to a newer load.
    CrossPromoBannerSource* source = nullptr;
    int cycle = 0;
    int triesLeft = 0;
    int pending = 0;
    bool contentOk = false;
    CrossPromoCreative creative;

    void Answer(int part, const CrossPromoArt& art, bool success) override {
        if (!source || cycle != source->_cycle) return;
        if (success) {
            CrossPromoArt& slot = part == ContentPart      ? creative.Content
                                  : part == BackgroundPart ? creative.Background
                                                           : creative.DownloadButton;
            slot = art;
        }
        if (part == ContentPart) contentOk = success && !art.IsEmpty();
        // The last answer: the creative is handed on. Nothing of this load is read after this.
        if (--pending == 0) source->OnCreativeLoaded(*this, contentOk, triesLeft);
    }
};

CrossPromoBannerSource::CrossPromoBannerSource(CrossPromoMediator& mediator)
    : AbstractBannerSource(AdvertisingPriority::MediationLower), _mediator(mediator) {}

CrossPromoBannerSource::~CrossPromoBannerSource() {
    if (_loading) _loading->source = nullptr;
    _topWindow.Stop();
    _refresh.Stop();
    _timeout.Stop();
}

std::string CrossPromoBannerSource::MediationName() const {
    return std::string(CrossPromoMediator::Name);
}

bool CrossPromoBannerSource::IsAdAvailable(const std::string&) const {
    return _loaded.has_value() || _showing;
}

ICrossPromoAnalyticsService* CrossPromoBannerSource::Analytics() const {
    auto service = _mediator.Locator().Resolve<ICrossPromoAnalyticsService>();
    return service.get();
}

CrossPromoAdActionParams& CrossPromoBannerSource::Params(const PromotionModel& promotion) {
    // Every field is written anew, so nothing of the last report stays in the kept one.
    static const CrossPromoAdActionParams defaults;
    CrossPromoAdActionParams& p = _params;
    p.AdType = AdType::Banner;
    p.MediationName.assign(CrossPromoMediator::Name);
    p.AdNetworkName = defaults.AdNetworkName;
    p.Placement = AdSourceData().CachedPlacement;
    p.CreativeId = promotion.CreativeId;
    p.SourceType = promotion.SourceType;
    p.ErrorMessage = defaults.ErrorMessage;
    p.ClickUrl = defaults.ClickUrl;
    p.Visible = _showing;
    p.CreativeName = promotion.CreativeName;
    p.AppName = promotion.AppName;
    p.CampaignName = promotion.CampaignName;
    p.PromotedAppId = promotion.AndroidAppId;
    p.Retry = defaults.Retry;
    p.Timeout = defaults.Timeout;
    return p;
}

void CrossPromoBannerSource::InitializeModule() {
    _remainingTopTime = AdvertisingSettings::Instance().TimeBeforeLoadMediationBannerAfterCrossPromoShow;
}

void CrossPromoBannerSource::StartLoadingAd() {
    AbstractBannerSource::StartLoadingAd();
    IAdsQueue* queue = _mediator.Queue();
    const int size = queue ? static_cast<int>(queue->Count()) : 0;
    Quorlane::Logger().LogInfo(kStartCycle);
    LoadNext(size);
}

void CrossPromoBannerSource::LoadNext(int triesLeft) {
    const int cycle = ++_cycle;
    _timeout.Stop();
    IAdsQueue* queue = _mediator.Queue();
    if (!_loading || _loading.use_count() > 1) {
        // Still held by an older load's callbacks, whose answers are dropped: a fresh one.
        if (_loading) _loading->source = nullptr;
        _loading = std::make_shared<Loading>();
        _loading->source = this;
    }
    Loading& loading = *_loading;
    CrossPromoCreative& creative = loading.creative;
    if (triesLeft <= 0 || !queue || !queue->GetNextItem(creative.Promotion)) {
        Quorlane::Logger().LogInfo("[CrossPromo] No creative to show");
        Quorlane::Logger().LogInfo(kShutdownCycle);
        return;
    }
    const ArtInfoModel* art = ImageArt(creative.Promotion);
    if (!art) {
        Quorlane::Logger().LogWarning("[CrossPromo] Creative " + creative.Promotion.CreativeName +
                                      " has no picture; skipped");
        queue->RemoveItem(creative.Promotion);
        LoadNext(triesLeft - 1);
        return;
    }
    creative.Art = *art;
    // Nothing of the creative this storage held before.
    creative.Content = {};
    creative.Background = {};
    creative.DownloadButton = {};
    loading.cycle = cycle;
    loading.triesLeft = triesLeft;
    loading.pending = Loading::Parts;
    loading.contentOk = false;
    if (auto* runner = Runner()) {
        _timeout = runner->Run(LoadingTimeoutSeconds, [this, cycle] {
            if (cycle != _cycle) return;
            const CrossPromoCreative& late = _loading->creative;
            CrossPromoAdActionParams& p = Params(late.Promotion);
            p.Timeout = LoadingTimeoutSeconds;
            p.ErrorMessage = "Loading timeout";
            if (auto* analytics = Analytics()) analytics->SendAdLoadingTimeout(p);
            Quorlane::Logger().LogWarning("[CrossPromo] Creative " + late.Promotion.CreativeName +
                                          " took too long to load; skipped");
            LoadNext(_loading->triesLeft - 1);
        });
    }
    // The paths are read from the creative's own copy; the loaders read them before answering.
    const auto& content = _mediator.Content();
    content.Load(creative.Art.ContentPath, CrossPromoArtCallback(_loading, Loading::ContentPart));
    if (cycle != _cycle) return;
    content.Load(creative.Art.BackgroundPath, CrossPromoArtCallback(_loading, Loading::BackgroundPart));
    if (cycle != _cycle) return;
    content.Load(creative.Art.DownloadButtonPath, CrossPromoArtCallback(_loading, Loading::DownloadButtonPart));
}

void CrossPromoBannerSource::OnCreativeLoaded(Loading& loading, bool success, int triesLeft) {
    _timeout.Stop();
    CrossPromoCreative& creative = loading.creative;
    if (!success) {
        Quorlane::Logger().LogWarning("Banner image is not loaded.");
        CrossPromoAdActionParams& p = Params(creative.Promotion);
        p.ErrorMessage = "Banner image is not loaded.";
        if (auto* analytics = Analytics()) analytics->SendAdPlayError(p);
        // A creative whose picture cannot load is left out for the rest of the run.
        if (IAdsQueue* queue = _mediator.Queue()) queue->RemoveItem(creative.Promotion);
        LoadNext(triesLeft - 1);
        return;
    }
    ++_cycle;
    const bool hadBanner = IsAdAvailable({});
    // The storages trade places, so a load writes into strings made before: the loaded one
    // becomes the kept creative, the load gets the spare one.
    if (!_loaded) _loaded.emplace();
    std::swap(*_loaded, creative);
    std::swap(creative, _spare);
    Quorlane::Logger().LogInfo([this] { return "[CrossPromo] Creative loaded: " + _loaded->Promotion.CreativeName; });
    Quorlane::Logger().LogInfo(kShutdownCycle);
    // A banner asked for while this source had none is shown now: the provider looks again.
    if (!hadBanner) PriorityChanged().Invoke();
}

void CrossPromoBannerSource::ShowBanner(const AdShowParameters& parameters) {
    AbstractBannerSource::ShowBanner(parameters);
    if (_remainingTopTime > 0.0f) {
        // Comes first for the rest of its window; the routine counts the window down.
        if (!_topWindow.IsRunning() && Runner()) _topWindow = Runner()->Run(TopPriorityWindow());
        SetPriority(AdvertisingPriority::TopPriority);
    }
    if (_showing) return;
    if (!_loaded) {
        LoadAd();
        return;
    }
    Display(false);
}

engine::Routine CrossPromoBannerSource::TopPriorityWindow() {
    co_await EngineRoutinesUtility::WaitWithoutBackgroundTime(_remainingTopTime,
                                                              [this](float dt) { _remainingTopTime -= dt; });
    _remainingTopTime = -1.0f;
    SetPriority(AdvertisingPriority::CrossPromoRegular);
}

void CrossPromoBannerSource::Display(bool animate) {
    if (!_loaded) return;
    // The shown creative's storage goes to the spare one, for a later load to reuse.
    if (!_current) _current.emplace();
    std::swap(*_current, *_loaded);
    std::swap(*_loaded, _spare);
    _loaded.reset();
    ICrossPromoBannerView* view = _mediator.View();
    if (view) {
        view->SetOnClick([this] { OnClick(); });
        view->Show(*_current, animate);
    }
    _showing = true;
    if (IAdsQueue* queue = _mediator.Queue()) queue->MarkShown(_current->Promotion);
    if (auto* analytics = Analytics()) {
        const CrossPromoAdActionParams& p = Params(_current->Promotion);
        analytics->SendAdVisibilityChanged(p);
        analytics->SendAdShow(p);
        analytics->SendAdImpressionReceived(p);
    }
    ScheduleRefresh();
    // The next creative gets ready for the refresh.
    LoadAd();
}

void CrossPromoBannerSource::ScheduleRefresh() {
    IRoutineRunner* runner = Runner();
    if (_refreshing && runner && _refresh.IsRunning()) {
        // Asked from the running refresh: it waits again, in the same routine.
        _refreshDelay = CrossPromoSettings::Instance().RefreshTime;
        _refreshAgain = true;
        return;
    }
    _refresh.Stop();
    if (!runner) return;
    // The delay as the runner's delayed call takes it.
    _refreshDelay = CrossPromoSettings::Instance().RefreshTime;
    _refresh = runner->Run(Refreshes());
}

engine::Routine CrossPromoBannerSource::Refreshes() {
    for (;;) {
        co_await engine::WaitForSecondsRealtime(_refreshDelay);
        _refreshAgain = false;
        {
            struct Refreshing {
                bool& flag;
                ~Refreshing() { flag = false; }
            } refreshing{_refreshing};
            _refreshing = true;
            Refresh();
        }
        if (!_refreshAgain) co_return;
    }
}

void CrossPromoBannerSource::Refresh() {
    if (!_showing) return;
    if (!_loaded) {
        // Nothing new yet: the shown creative stays until the next refresh.
        LoadAd();
        ScheduleRefresh();
        return;
    }
    Display(true);
}

void CrossPromoBannerSource::HideBanner() {
    _topWindow.Stop();
    _refresh.Stop();
    if (!_showing) return;
    _showing = false;
    if (ICrossPromoBannerView* view = _mediator.View()) view->Hide();
    if (auto* analytics = Analytics(); analytics && _current) {
        const CrossPromoAdActionParams& p = Params(_current->Promotion);
        analytics->SendAdVisibilityChanged(p);
        analytics->SendAdClosed(p);
    }
    if (!_loaded) LoadAd();
}

void CrossPromoBannerSource::OnClick() {
    if (!_showing || !_current) return;
    Quorlane::Logger().LogInfo("[CrossPromo] Banner clicked: " + _current->Promotion.CreativeName);
    if (auto* analytics = Analytics()) analytics->SendAdClicked(Params(_current->Promotion));
}

void CrossPromoBannerSource::ResetBanner() {
    HideBanner();
    ++_cycle;
    _timeout.Stop();
    _loaded.reset();
    _current.reset();
}

}  // namespace sdk
