#pragma once
// The wallets of the HUD and the rewards of an island's second and third stars. The second star
// flies soft coins to the counter; the third opens the gem popup (take the gems, or watch an ad
// for them multiplied), which closes by itself after a timeout of play time, and a travel away
// while it is open pays the plain gems at once. Every payment is credited as its coins land and
// saved when the flight ends.

#include "engine/di/IInitializable.h"
#include "engine/di/ITickable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"

#include <functional>
#include <memory>

namespace game {

class GameProfile;
class IAdsManager;
class IGameProfileManager;
class IGcLevel;
class IHudCurrencyView;
class ITripleGemsPopupView;
struct GameplayConfig;
struct SecondStarReward;

class HudCurrencyController final : public engine::di::IInitializable,
                                    public engine::di::ITickable,
                                    public engine::rx::IDisposable {
public:
    using Interfaces =
        engine::di::Interfaces<engine::di::IInitializable, engine::di::ITickable, engine::rx::IDisposable>;

    static constexpr int kSecondStarCoins = 13;

    struct Collaborators {
        std::shared_ptr<IHudCurrencyView> view;
        std::shared_ptr<ITripleGemsPopupView> popup;
        std::shared_ptr<GameProfile> profile;
        std::shared_ptr<IGcLevel> level;
        std::shared_ptr<IGameProfileManager> profileManager;
        std::shared_ptr<IAdsManager> ads;
        std::shared_ptr<SecondStarReward> secondStarReward;
        std::shared_ptr<GameplayConfig> gameplay;
        // Scaled frame time (the gem countdown stands still while an ad holds the clock).
        std::function<float()> deltaTime;
    };

    explicit HudCurrencyController(Collaborators c);

    void Initialize() override;
    void Tick() override;
    void Dispose() override { _subscriptions.Dispose(); }

    int StarsShown() const { return _starsShown; }
    bool AwardOnTravel() const { return _awardOnTravel; }
    float GemTimer() const { return _gemTimer; }

private:
    void StarHandler(int stars);
    void OpenPopup();
    void DeclineHandler();
    void AdHandler();
    void TravelHandler();
    void PayGems(int amount);

    Collaborators _c;
    engine::rx::CompositeDisposable _subscriptions;
    int _starsShown = 0;
    float _gemTimer = 0.0f;
    float _gemTimerDuration = 0.0f;
    bool _awardOnTravel = false;
};

}  // namespace game
