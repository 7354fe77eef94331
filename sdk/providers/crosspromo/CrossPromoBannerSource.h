#pragma once
// The cross-promotion banner as an ad source of the banner provider. It comes after a mediation
// banner that has loaded (MediationLower), except for a short top-priority window from its first
// show, counted in foreground time only; after that window it comes after every loaded
// mediation banner for the rest of the run (CrossPromoRegular). Its reports go to the
// cross-promotion analytics, not to the mediation analytics.

#include "sdk/ads/AdvertisingSource.h"

#include "sdk/providers/crosspromo/CrossPromoBannerView.h"

#include "sdk/analytics/MediationAnalytics.h"

#include "engine/core/RoutineHandle.h"

#include <memory>
#include <optional>

namespace sdk {

class CrossPromoMediator;

class CrossPromoBannerSource final : public AbstractBannerSource {
public:
    // Seconds a creative's art may take to arrive before the creative is passed over.
    static constexpr float LoadingTimeoutSeconds = 10.0f;

    explicit CrossPromoBannerSource(CrossPromoMediator& mediator);
    ~CrossPromoBannerSource() override;

    std::string_view ClassName() const override { return "CrossPromoBannerSource"; }
    std::string MediationName() const override;
    bool IsAdAvailable(const std::string& placement) const override;
    bool IsBannerReadyToShow() const override { return _loaded.has_value(); }
    void ShowBanner(const AdShowParameters& parameters) override;
    void HideBanner() override;

    // The top-priority time left: -1 before the source starts and once the window has passed.
    float RemainingTopPriorityTime() const { return _remainingTopTime; }
    bool IsShowing() const { return _showing; }
    const std::optional<CrossPromoCreative>& Shown() const { return _current; }
    const std::optional<CrossPromoCreative>& Loaded() const { return _loaded; }
    // The banner was clicked.
    void OnClick();

protected:
    void InitializeModule() override;
    void StartLoadingAd() override;
    void ResetBanner() override;

private:
    void LoadNext(int triesLeft);
    struct Loading;
    void OnCreativeLoaded(Loading& loading, bool success, int triesLeft);
    void Display(bool animate);
    void ScheduleRefresh();
    // The refreshes' one routine: a refresh that schedules the next waits again in it.
    engine::Routine Refreshes();
    void Refresh();
    engine::Routine TopPriorityWindow();
    // The report's parameters for that creative, in the one kept object: valid until the next call.
    CrossPromoAdActionParams& Params(const PromotionModel& promotion);
    ICrossPromoAnalyticsService* Analytics() const;

    CrossPromoMediator& _mediator;
    float _remainingTopTime = -1.0f;
    engine::RoutineHandle _topWindow;
    engine::RoutineHandle _refresh;
    float _refreshDelay = 0.0f;
    bool _refreshing = false;
    bool _refreshAgain = false;
    engine::RoutineHandle _timeout;
    std::optional<CrossPromoCreative> _loaded;
    std::optional<CrossPromoCreative> _current;
    bool _showing = false;
    CrossPromoAdActionParams _params;
    // Each load cycle's number: answers of an older cycle are dropped.
    int _cycle = 0;
    std::shared_ptr<Loading> _loading;
    // Storage a shown creative leaves behind, for the next load.
    CrossPromoCreative _spare;
};

}  // namespace sdk
