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

CrossPromoBannerSource::CrossPromoBannerSource(CrossPromoMediator& mediator)
    : AbstractBannerSource(AdvertisingPriority::MediationLower), _mediator(mediator) {}

CrossPromoBannerSource::~CrossPromoBannerSource() {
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

CrossPromoAdActionParams CrossPromoBannerSource::Params(const PromotionModel& promotion) const {
    CrossPromoAdActionParams p;
    p.AdType = AdType::Banner;
    p.MediationName = MediationName();
    p.Placement = AdSourceData().CachedPlacement;
    p.CreativeId = promotion.CreativeId;
    p.CreativeName = promotion.CreativeName;
    p.AppName = promotion.AppName;
    p.CampaignName = promotion.CampaignName;
    p.PromotedAppId = promotion.AndroidAppId;
    p.SourceType = promotion.SourceType;
    p.Visible = _showing;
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
    std::optional<PromotionModel> next = triesLeft > 0 && queue ? queue->GetNextItem() : std::nullopt;
    if (!next) {
        Quorlane::Logger().LogInfo("[CrossPromo] No creative to show");
        Quorlane::Logger().LogInfo(kShutdownCycle);
        return;
    }
    const ArtInfoModel* art = ImageArt(*next);
    if (!art) {
        Quorlane::Logger().LogWarning("[CrossPromo] Creative " + next->CreativeName + " has no picture; skipped");
        queue->RemoveItem(*next);
        LoadNext(triesLeft - 1);
        return;
    }
    auto creative = std::make_shared<CrossPromoCreative>();
    // The paths below are read from the creative's own copy, which lives as long as its loads.
    creative->Promotion = std::move(*next);
    art = ImageArt(creative->Promotion);
    creative->Art = *art;
    // Three pictures: the content, the background and the download button; the content decides.
    auto pending = std::make_shared<int>(3);
    auto contentOk = std::make_shared<bool>(false);
    std::weak_ptr<bool> alive = _alive;
    const auto answer = [this, alive, cycle, creative, pending, contentOk, triesLeft](
                            CrossPromoArt CrossPromoCreative::*slot, bool isContent) {
        return [this, alive, cycle, creative, pending, contentOk, triesLeft, slot, isContent](
                   const CrossPromoArt& loaded, bool success) {
            if (!alive.lock() || cycle != _cycle) return;
            if (success) (*creative).*slot = loaded;
            if (isContent) *contentOk = success && !loaded.IsEmpty();
            // The last answer: the creative is handed on whole. Nothing reads it after this (the
            // timeout checks the cycle first), and the loaders read their path before answering.
            if (--*pending == 0) OnCreativeLoaded(std::move(*creative), *contentOk, triesLeft);
        };
    };
    if (auto* runner = Runner()) {
        _timeout = runner->Run(LoadingTimeoutSeconds, [this, alive, cycle, creative, triesLeft] {
            if (!alive.lock() || cycle != _cycle) return;
            CrossPromoAdActionParams p = Params(creative->Promotion);
            p.Timeout = LoadingTimeoutSeconds;
            p.ErrorMessage = "Loading timeout";
            if (auto* analytics = Analytics()) analytics->SendAdLoadingTimeout(p);
            Quorlane::Logger().LogWarning("[CrossPromo] Creative " + creative->Promotion.CreativeName +
                                          " took too long to load; skipped");
            LoadNext(triesLeft - 1);
        });
    }
    const auto& content = _mediator.Content();
    content.Load(art->ContentPath, answer(&CrossPromoCreative::Content, true));
    if (cycle != _cycle) return;
    content.Load(art->BackgroundPath, answer(&CrossPromoCreative::Background, false));
    if (cycle != _cycle) return;
    content.Load(art->DownloadButtonPath, answer(&CrossPromoCreative::DownloadButton, false));
}

void CrossPromoBannerSource::OnCreativeLoaded(CrossPromoCreative creative, bool success, int triesLeft) {
    _timeout.Stop();
    if (!success) {
        Quorlane::Logger().LogWarning("Banner image is not loaded.");
        CrossPromoAdActionParams p = Params(creative.Promotion);
        p.ErrorMessage = "Banner image is not loaded.";
        if (auto* analytics = Analytics()) analytics->SendAdPlayError(p);
        // A creative whose picture cannot load is left out for the rest of the run.
        if (IAdsQueue* queue = _mediator.Queue()) queue->RemoveItem(creative.Promotion);
        LoadNext(triesLeft - 1);
        return;
    }
    ++_cycle;
    const bool hadBanner = IsAdAvailable({});
    _loaded = std::move(creative);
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
    _current = std::move(_loaded);
    _loaded.reset();
    ICrossPromoBannerView* view = _mediator.View();
    if (view) {
        view->SetOnClick([this] { OnClick(); });
        view->Show(*_current, animate);
    }
    _showing = true;
    if (IAdsQueue* queue = _mediator.Queue()) queue->MarkShown(_current->Promotion);
    if (auto* analytics = Analytics()) {
        const CrossPromoAdActionParams p = Params(_current->Promotion);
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
        const CrossPromoAdActionParams p = Params(_current->Promotion);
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
