#pragma once
// The hero at the market, while it stands in the market's zone and the market is unlocked: the
// farmer collects the heap's packs one per MoneyUnloadDelay (each worth MoneyInPack, credited on
// arrival with a "+N$" label), and hands over one goods of each sellable type per
// MarketUnloadDelay. Both countdowns start at 0 and hold their value while their conditions fail.

#include "engine/core/LifetimeToken.h"
#include "engine/di/ITickable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"

#include <functional>
#include <map>
#include <memory>

namespace engine::di {
class Resolver;
}

namespace game {

class GameEvents;
class GameProfile;
class IBuildingBase;
class IGameController;
class IHeroFarmer;
class IHeroTrunk;
class IMarketController;
class IMoneyHeapFacade;
class IUiGetRewardEffect;
class Money;
struct FarmConfig;

class MarketHeroController final : public engine::di::ITickable {
public:
    using Interfaces = engine::di::Interfaces<MarketHeroController, engine::di::ITickable>;

    struct Collaborators {
        std::shared_ptr<GameEvents> gameEvents;
        std::shared_ptr<GameProfile> gameProfile;
        std::shared_ptr<IBuildingBase> buildingBase;
        std::shared_ptr<const FarmConfig> farmConfig;
        std::shared_ptr<IMoneyHeapFacade> moneyHeap;
        // Back to the money pool (may be empty: the pack is just hidden).
        std::function<void(Money&)> releaseMoney;
        std::shared_ptr<IHeroFarmer> hero;
        std::shared_ptr<IHeroTrunk> heroTrunk;  // where the labels show; may be null
        std::shared_ptr<IMarketController> marketController;
        std::shared_ptr<IGameController> gameController;
        std::shared_ptr<IUiGetRewardEffect> uiGetRewardEffect;
        std::function<float()> deltaTime;
    };

    explicit MarketHeroController(engine::di::Resolver& resolver);
    explicit MarketHeroController(Collaborators services);

    void Tick() override;
    // Quitting: packs still flying to the farmer are paid now, so the final save holds them.
    void SettleForQuit();
    void Own(engine::rx::Disposable subscription) { _subscriptions.Add(std::move(subscription)); }

private:
    void Arrived(Money* money);

    Collaborators _s;
    float _unloadTimer = 0.0f;
    float _unloadMoneyTimer = 0.0f;
    std::map<int, Money*> _packsInFlight;
    int _nextFlight = 0;
    engine::rx::CompositeDisposable _subscriptions;
    engine::LifetimeToken _lifetime;
};

}  // namespace game
