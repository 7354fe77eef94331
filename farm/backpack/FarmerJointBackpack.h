#pragma once
// The farmer avatar's backpack: goods packed into the compact grid and carried on a swaying tower
// of jointed layers, one layer object per grid layer. Its capacity is the backpack upgrade's
// value, read at start and after each purchase of that upgrade.

#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "engine/physics/JointStack.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "farm/backpack/BackpackFlight.h"
#include "farm/stacks/ProductStackCompactCollection.h"
#include "hero/avatars/IFarmerBackpack.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::tween {
class Tween;
}

namespace game {

struct FarmConfig;
class GameEvents;
class IGcUpgrade;
class IGoodsSpawner;

class FarmerJointBackpack final : public engine::Component, public IFarmerBackpack, public engine::di::IInjectable {
public:
    // `maxStateIndicator` is required; `border` may be null.
    FarmerJointBackpack(engine::Transform* contentPivot, engine::Transform* maxStateIndicator,
                        engine::GameObject* border);
    void Inject(engine::di::Resolver& resolver) override;
    void Construct(std::shared_ptr<const FarmConfig> config, std::shared_ptr<IGcUpgrade> upgrade,
                   std::shared_ptr<GameEvents> events, std::shared_ptr<IGoodsSpawner> spawner = nullptr);

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

    engine::rx::ReactiveCommand<>& OnStart() override { return _onStart; }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsEmpty() const override { return _isEmpty; }
    int FreeSpace() const override { return _capacity - Count() - _reserved; }
    int Count() const override { return _collection ? _collection->Count() : 0; }
    void LoadGoods(Goods& goods) override;
    void LoadGoodsVisual(Goods& goods, std::function<void()> callback) override;
    Goods* UnloadGoods(EGoods type) override;
    Goods* UnloadGoods() override;
    bool HasGoods(EGoods type) const override;
    // Empties the backpack and returns its goods to the pool.
    void Clear() override;
    // Every goods out of the backpack, newest first, detached; nothing in flight stays reserved.
    std::vector<Goods*> TakeAll();

    int Capacity() const { return _capacity; }
    int Reserved() const { return _reserved; }
    const ProductStackCompactCollection* Collection() const { return _collection.get(); }
    engine::JointStack* Joints() const { return _joints.get(); }
    const std::vector<engine::Transform*>& LayerTransforms() const { return _layerTransforms; }
    // Every goods still flying in lands now (the game is closing).
    void CompleteFlights();
    // Reads the upgrade again (the capacity purchase does this by itself).
    void RefreshCapacity();

private:
    void Add(Goods& goods);
    Goods* Detach(Goods* goods);
    void Refresh();
    void OnLayersCount(int n);
    void SyncLayers();

    engine::Transform* _contentPivot;
    engine::Transform* _maxStateIndicator;
    engine::GameObject* _border;
    std::shared_ptr<const FarmConfig> _config;
    std::shared_ptr<IGcUpgrade> _upgrade;
    std::shared_ptr<GameEvents> _events;
    std::shared_ptr<IGoodsSpawner> _spawner;
    std::unique_ptr<ProductStackCompactCollection> _collection;
    std::unique_ptr<engine::JointStack> _joints;
    std::vector<engine::Transform*> _layerTransforms;
    std::vector<std::shared_ptr<engine::tween::Tween>> _flights;
    int _capacity = 0;
    int _reserved = 0;
    engine::rx::ReactiveCommand<> _onStart;
    engine::rx::ReactiveProperty<bool> _isEmpty{true};
    engine::rx::CompositeDisposable _subscriptions;
};

}  // namespace game
