#pragma once
// The countdown to the next interstitial: shown only in the last seconds before it is due
// (strictly between 0 and SecondsToShowAdsTimer) and never once no-ads is owned.

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "ui/hud/AdsTimerViews.h"

#include <memory>
#include <optional>

namespace game {

class GameProfile;
class IAdsManager;
struct AdsConfig;

class HudAdsTimerController final : public engine::di::IInitializable, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable, engine::rx::IDisposable>;

    HudAdsTimerController(std::shared_ptr<IHudAdsTimerView> view, std::shared_ptr<IAdsManager> ads,
                          std::shared_ptr<AdsConfig> config, std::shared_ptr<GameProfile> profile)
        : _view(std::move(view)), _ads(std::move(ads)), _config(std::move(config)), _profile(std::move(profile)) {}

    void Initialize() override;
    void Dispose() override { _subscriptions.Dispose(); }
    bool IsActive() const { return _active; }

private:
    void Update();

    std::shared_ptr<IHudAdsTimerView> _view;
    std::shared_ptr<IAdsManager> _ads;
    std::shared_ptr<AdsConfig> _config;
    std::shared_ptr<GameProfile> _profile;
    engine::rx::CompositeDisposable _subscriptions;
    EAdsTimer _type = EAdsTimer::None;
    IAdsTimerView* _timer = nullptr;
    bool _active = false;
    std::optional<bool> _noAds;
    std::optional<float> _seconds;
};

}  // namespace game
