#pragma once
// The bonus for upgrades: when the wallet cannot pay the cheapest saw upgrade, a button offering
// the two cheapest saw prices (times a remote multiplier) for a rewarded ad appears after a delay
// and goes again after a second one. A screen opened meanwhile hides it for good; a wallet change
// while hidden so ends the offer and the wait starts again from the time the offer had left.

#include "engine/di/IInitializable.h"
#include "engine/di/ITickable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

class GameProfile;
class IAdsManager;
class IGameProfileManager;
class IGcUpgrade;
class IHudBonusForUpgradeView;
class IHudCurrencyView;
class IUiNavigator;
struct UiConfig;
enum class EUpgrade : int32_t;

class HudBonusForUpgradeController final : public engine::di::IInitializable,
                                           public engine::di::ITickable,
                                           public engine::rx::IDisposable {
public:
    using Interfaces =
        engine::di::Interfaces<engine::di::IInitializable, engine::di::ITickable, engine::rx::IDisposable>;

    enum class EState { HasMoney = 0, NoMoney = 1, Offer = 2, Paused = 3 };
    static constexpr int kCoins = 13;

    struct Collaborators {
        std::shared_ptr<IHudBonusForUpgradeView> view;
        std::shared_ptr<GameProfile> profile;
        std::shared_ptr<IGcUpgrade> upgrades;
        std::shared_ptr<IGameProfileManager> profileManager;
        std::shared_ptr<IAdsManager> ads;
        std::shared_ptr<IHudCurrencyView> currencyView;
        std::shared_ptr<UiConfig> uiConfig;
        std::shared_ptr<IUiNavigator> navigator;
        // The remote "rew4UpgMpl" (1 when empty).
        std::function<float()> rewardMultiplier;
        // Scaled frame time.
        std::function<float()> deltaTime;
    };

    explicit HudBonusForUpgradeController(Collaborators c);

    void Initialize() override;
    void Tick() override;
    void Dispose() override { _subscriptions.Dispose(); }

    // "12K", "1.5K", "0.9K", "1K", "0K": the invariant culture, a point for the decimals.
    static std::string RewardLabel(int reward);
    // The next prices of the saw upgrades still to buy, in the profile's order (refilled on each
    // call into kept storage).
    const std::vector<int>& SawPrices() const;
    bool CanAfford() const;
    int Reward() const;

    EState State() const { return _state; }
    float Timer() const { return _timer; }
    int OfferedReward() const { return _reward; }

private:
    void ShowHide(bool show);
    void AdCompleted();
    EState ByWallet() const { return CanAfford() ? EState::HasMoney : EState::NoMoney; }

    Collaborators _c;
    engine::rx::CompositeDisposable _subscriptions;
    EState _state = EState::HasMoney;
    float _timer = 0.0f;
    int _reward = 0;
    mutable std::vector<int> _prices;
};

}  // namespace game
