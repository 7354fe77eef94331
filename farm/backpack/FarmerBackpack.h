#pragma once
// The stacked backpack of buyers, employees and the standalone farmer: one goods pile per goods
// type, piled on top of each other in list order (empty ones take no room). Its capacity is the
// farmer backpack upgrade's, whoever carries it.

#include "core/config/EGoods.h"
#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "hero/avatars/IFarmerBackpack.h"
#include "hero/avatars/IFarmerMoneyLoader.h"

#include <memory>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

struct FarmConfig;
class GameEvents;
class IFarmStackFacade;
class IGcUpgrade;

struct BackpackStack {
    EGoods Type = EGoods::None;
    IFarmStackFacade* Stack = nullptr;
};

class FarmerBackpack final : public engine::Component, public IFarmerBackpack {
public:
    // Each goods type at most once in `stacks`, bottom first; indicator and border may be null.
    FarmerBackpack(engine::Transform* contentPivot, engine::Transform* maxStateIndicator, engine::GameObject* border,
                   std::vector<BackpackStack> stacks);
    void Construct(std::shared_ptr<const FarmConfig> config, std::shared_ptr<IGcUpgrade> upgrade,
                   std::shared_ptr<GameEvents> events);
    void Start() override;
    void OnDestroy() override;

    engine::rx::ReactiveCommand<>& OnStart() override { return _onStart; }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsEmpty() const override { return _isEmpty; }
    int FreeSpace() const override { return _capacity - Count() - _reserved; }
    int Count() const override;
    void LoadGoods(Goods& goods) override;
    void LoadGoodsVisual(Goods& goods, std::function<void()> callback) override;
    Goods* UnloadGoods(EGoods type) override;
    Goods* UnloadGoods() override;
    bool HasGoods(EGoods type) const override;
    void Clear() override;

    float StackHeight() const { return _height; }
    int Capacity() const { return _capacity; }

private:
    IFarmStackFacade* PileOf(EGoods type) const;
    void Add(Goods& goods);
    void Refresh();

    engine::Transform* _contentPivot;
    engine::Transform* _maxStateIndicator;
    engine::GameObject* _border;
    std::vector<BackpackStack> _stacks;
    // One pile per goods type, in goods order.
    std::vector<std::pair<EGoods, IFarmStackFacade*>> _content;
    std::shared_ptr<const FarmConfig> _config;
    std::shared_ptr<IGcUpgrade> _upgrade;
    std::shared_ptr<GameEvents> _events;
    int _capacity = 0;
    int _reserved = 0;
    float _height = 0.0f;
    bool _backpackStarted = false;
    engine::rx::ReactiveCommand<> _onStart;
    engine::rx::ReactiveProperty<bool> _isEmpty{true};
    engine::rx::CompositeDisposable _subscriptions;
};

// Flies money packs to the farmer's money point along the backpack's arc, with the money tuning.
class FarmerMoneyLoader final : public engine::Component, public IFarmerMoneyLoader, public engine::di::IInjectable {
public:
    explicit FarmerMoneyLoader(engine::Transform* moneyLoadPoint) : _moneyLoadPoint(moneyLoadPoint) {}
    void Inject(engine::di::Resolver& resolver) override;
    void Construct(std::shared_ptr<const FarmConfig> config) { _config = std::move(config); }
    void LoadMoneyVisual(Money& money, std::function<void()> callback) override;

private:
    engine::Transform* _moneyLoadPoint;
    std::shared_ptr<const FarmConfig> _config;
};

}  // namespace game
