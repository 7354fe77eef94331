#pragma once
// Production of an animal building: crude given by the farmer piles up to the capacity; while
// there is crude and room for products, a period runs, and at its end every animal (the animal
// upgrade's value, up to the crude there is) eats one crude and makes its products, which spawn
// one after another at the active animals' feed points and fly onto the product pile. The
// henhouse's first period is short while the farm tutorial waits for the first egg.

#include "core/config/EBuilding.h"
#include "core/config/FarmBuildingConfig.h"
#include "engine/core/LifetimeToken.h"
#include "engine/di/IInitializable.h"
#include "engine/di/ITickable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"

#include <glm/vec3.hpp>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace engine::di {
class Resolver;
}

namespace game {

class BuildingProfile;
class GameEvents;
class GameProfile;
class Goods;
class IBuildingProductsView;
class IFarmStackFacade;
class IGameProfileManager;
class IGcUpgrade;
class IGoodsSpawner;
struct FarmConfig;

class IFarmProduceController {
public:
    virtual ~IFarmProduceController() = default;

    virtual const engine::rx::ReadOnlyReactiveProperty<bool>& IsProducing() const = 0;
    virtual int FreeSpace() const = 0;
    virtual int ProductAmount() const = 0;
    virtual int CrudeCapacity() const = 0;
    virtual void SetActive(bool state) = 0;
    virtual void LoadCrude(Goods* goods) = 0;
    virtual void LoadCrudeVisual(Goods* goods) = 0;
    // Null (and a logged error) when there is no product; callers test ProductAmount first.
    virtual Goods* UnloadProduct() = 0;
    virtual void SetProducePositions(std::vector<glm::vec3> positions) = 0;
    virtual engine::rx::ReactiveCommand<>& OnProductProduce() = 0;
};

class FarmProduceController final : public IFarmProduceController,
                                    public engine::di::IInitializable,
                                    public engine::di::ITickable,
                                    public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<IFarmProduceController, engine::di::IInitializable, engine::di::ITickable,
                                              engine::rx::IDisposable>;

    // The henhouse's first period while the farm tutorial is before its egg step.
    static constexpr float kTutorialPeriod = 3.0f;

    struct Collaborators {
        EBuilding type = EBuilding::None;
        std::shared_ptr<GameEvents> gameEvents;
        std::shared_ptr<GameProfile> gameProfile;
        std::shared_ptr<const FarmConfig> farmConfig;
        std::function<float()> productionTime;  // the remote FarmProductionTime, read at each use
        std::shared_ptr<IBuildingProductsView> view;
        std::shared_ptr<IGameProfileManager> gameProfileManager;
        std::shared_ptr<IGcUpgrade> gcUpgrade;
        std::shared_ptr<IGoodsSpawner> spawner;
        std::vector<std::shared_ptr<IFarmStackFacade>> stacks;
        std::function<float()> deltaTime;
    };

    // The building's own context: its type from IBuildingBase, every pile of its hierarchy.
    explicit FarmProduceController(engine::di::Resolver& resolver);
    explicit FarmProduceController(Collaborators c);
    ~FarmProduceController() override;

    void Initialize() override;
    void Tick() override;
    void Dispose() override;

    const engine::rx::ReadOnlyReactiveProperty<bool>& IsProducing() const override { return _isProducing; }
    int FreeSpace() const override;
    int ProductAmount() const override;
    int CrudeCapacity() const override { return _crudeCapacity; }
    void SetActive(bool state) override;
    void LoadCrude(Goods* goods) override;
    void LoadCrudeVisual(Goods* goods) override;
    Goods* UnloadProduct() override;
    void SetProducePositions(std::vector<glm::vec3> positions) override;
    engine::rx::ReactiveCommand<>& OnProductProduce() override { return _onProductProduce; }

    float ProduceTimer() const { return _produceTimer; }
    int ProductAccumulated() const { return _productAccumulated; }
    int CrudeReserve() const { return _crudeReserve; }
    // Pending products and crude in flight, counted at once (the game is closing): nothing
    // paid for is lost.
    void SettleForQuit();
    // Settles and forces a save on every value of `quitRequested` (the application's quit).
    void SettleOnQuit(engine::rx::Observable<int> quitRequested);

private:
    BuildingProfile& Profile() const;
    // 0 for a building without its configuration entry (no upgrade named).
    int UpgradeValue(EUpgrade type) const;
    void SetCapacities();
    void RefreshVisibility();
    bool CanAccept(const Goods* goods) const;
    void AddCrude(int delta);
    void AddProduct(int delta);
    void MakeProduct();
    IFarmStackFacade* Stack(EGoods type) const;

    Collaborators _s;
    FarmBuildingConfig _config;
    bool _isActive = false;
    float _produceTimer = 0.0f;
    int _crudeCapacity = 0;
    int _productCapacity = 0;
    int _crudeReserve = 0;
    int _productsInFlight = 0;
    int _productAccumulated = 0;
    float _animationDelayTimer = 0.0f;
    std::map<EGoods, IFarmStackFacade*> _farmStacks;
    std::vector<glm::vec3> _producePositions;
    int _producePositionIndex = 0;
    engine::rx::ReactiveProperty<bool> _isProducing{false};
    engine::rx::ReactiveCommand<> _onProductProduce;
    engine::rx::CompositeDisposable _subscriptions;
    engine::LifetimeToken _lifetime;
};

}  // namespace game
