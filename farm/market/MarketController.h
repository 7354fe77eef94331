#pragma once
// Sells the goods on the market's piles to the front buyer, one per SellDelay, and turns the
// takings into money packs: each sale adds its price to a kept remainder and every full
// MoneyInPack coins become a pack that flies onto the heap. The piles and the heap are rebuilt
// from the saved counts once, at the first completed level load after the market starts.

#include "core/config/EGoods.h"
#include "engine/core/LifetimeToken.h"
#include "engine/di/IInitializable.h"
#include "engine/di/ITickable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "farm/market/IMarketController.h"

#include <glm/vec3.hpp>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace engine::di {
class Resolver;
}

namespace game {

class GameEvents;
class GameProfile;
class IBuildingBase;
class IFarmStackFacade;
class IGameProfileManager;
class IGcLevel;
class IMarketQueue;
class IMarketView;
class IMoneyHeapFacade;
class Money;
struct FarmConfig;
struct GoodsConfig;

class MarketController final : public IMarketController,
                               public engine::di::IInitializable,
                               public engine::di::ITickable,
                               public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<IMarketController, engine::di::IInitializable, engine::di::ITickable,
                                              engine::rx::IDisposable>;

    struct Collaborators {
        std::shared_ptr<GameProfile> gameProfile;
        std::shared_ptr<IBuildingBase> buildingBase;
        std::shared_ptr<const GoodsConfig> goodsConfig;
        std::shared_ptr<const FarmConfig> farmConfig;
        std::shared_ptr<IMoneyHeapFacade> moneyHeap;
        // A pack from the money pool at a point (null when there is none).
        std::function<Money*(glm::vec3)> spawnMoney;
        std::shared_ptr<GameEvents> gameEvents;
        std::shared_ptr<IGcLevel> gcLevel;
        std::shared_ptr<IMarketQueue> marketQueue;
        std::shared_ptr<IMarketView> view;
        std::shared_ptr<IGameProfileManager> gameProfileManager;
        std::vector<std::shared_ptr<IFarmStackFacade>> farmStacks;
        std::function<float()> deltaTime;
        // A uniform integer in [0, n).
        std::function<int(int)> random;
    };

    explicit MarketController(engine::di::Resolver& resolver);
    explicit MarketController(Collaborators services);

    const std::vector<EGoods>& AvailableGoods() const override { return _availableGoods; }
    void SetActive(bool state) override;
    void LoadGoods(Goods& goods) override;
    void LoadGoodsVisual(Goods& goods) override;

    void Initialize() override;
    void Tick() override;
    void Dispose() override { _lifetimeDisposables.Dispose(); }

    // Quitting: goods still flying onto the piles count now, so the final save holds them.
    void SettleForQuit();
    // Released with the controller (the quit subscription, say).
    void Own(engine::rx::Disposable subscription) { _lifetimeDisposables.Add(std::move(subscription)); }

    int Demand() const { return _demand; }
    bool HasBuyer() const { return _hasBuyer; }
    int MoneyRemainder() const { return _moneyRemainder; }
    int AccumulatedReward() const { return _accumulatedReward; }
    engine::rx::ReactiveProperty<int>& ProductAmount();
    engine::rx::ReactiveProperty<int>& Content(EGoods type);

private:
    void CreateDemand();
    void Sell();
    void Accrue(EGoods type);
    void Rebuild();
    void Landed(EGoods type);
    int Random(int n) const;

    Collaborators _s;
    std::map<EGoods, std::shared_ptr<IFarmStackFacade>> _farmStacks;
    std::vector<EGoods> _availableGoods;
    int _demand = 0;
    int _moneyRemainder = 0;
    bool _isActive = false;
    bool _hasBuyer = false;
    bool _rebuilt = false;
    float _sellTimer = 0.0f;
    int _accumulatedReward = 0;
    float _loadMoneyTimer = 0.0f;
    // Goods flying onto the piles, by flight, until they land or the quit counts them.
    std::map<int, EGoods> _goodsInFlight;
    int _nextFlight = 0;
    engine::rx::CompositeDisposable _lifetimeDisposables;
    engine::LifetimeToken _lifetime;
};

}  // namespace game
