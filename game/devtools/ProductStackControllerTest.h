#pragma once
// The product-stack test scene: a keyboard harness for the compact goods packing with its
// jointed layer view. Keys spawn hay, milk and eggs into the stack, pop them, change the view's
// layers and print the stack's layout to the log.

#include "core/config/EGoods.h"
#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "engine/di/ITickable.h"
#include "engine/di/Installer.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class KeyboardState;
class Scene;
class Transform;
namespace di {
class Resolver;
}
}  // namespace engine

namespace game {

class Goods;
class IGoodsSpawner;
class IProductStackCollection;
struct FarmConfig;

// A stack controller as its users see it.
class IProductStackController {
public:
    virtual ~IProductStackController() = default;
    virtual void Push(Goods& goods) = 0;
    virtual Goods* Pop() = 0;
    virtual Goods* Pop(EGoods type) = 0;
};

// The stack's view: a column of layers joined one above the other.
class IJointsStackView {
public:
    struct Layer {
        engine::GameObject* object = nullptr;
        float height = 0.0f;
        float connectedAnchorHeight = 0.0f;
    };
    virtual ~IJointsStackView() = default;
    virtual int LayersCount() const = 0;
    virtual Layer& GetLayer(int index) = 0;
    virtual void AddLayer(float height) = 0;
    // The first `count` layers are active, the others not.
    virtual void SetActiveLayers(int count) = 0;
};

class JointsStackView final : public engine::Component, public IJointsStackView {
public:
    using Interfaces = engine::di::Interfaces<IJointsStackView>;

    int LayersCount() const override { return static_cast<int>(_layers.size()); }
    Layer& GetLayer(int index) override { return _layers.at(static_cast<std::size_t>(index)); }
    void AddLayer(float height) override;
    void SetActiveLayers(int count) override;

    // The test scene's view object.
    static JointsStackView& Build(engine::Scene& scene);

private:
    std::vector<Layer> _layers;
};

class ProductStackControllerTest final : public IProductStackController,
                                         public engine::di::IInitializable,
                                         public engine::di::ITickable,
                                         public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<IProductStackController, engine::di::IInitializable,
                                              engine::di::ITickable, engine::rx::IDisposable>;

    ProductStackControllerTest(std::shared_ptr<IJointsStackView> view, std::shared_ptr<FarmConfig> farm,
                               std::shared_ptr<IGoodsSpawner> spawner, const engine::KeyboardState* keyboard);

    void Initialize() override;
    void Tick() override;
    void Dispose() override { _lifetime.Dispose(); }

    void Push(Goods& goods) override;
    Goods* Pop() override;
    Goods* Pop(EGoods type) override;

    void ShowInfo();
    void CollectionLayersCountChangeHandler(int count);
    void DistributeGoodsByLayers();
    IProductStackCollection* Collection() const { return _collection.get(); }

private:
    void SpawnAndPush(EGoods type);
    void PopStep(Goods* goods);
    void SetAnchorHeights(float height);

    std::shared_ptr<IJointsStackView> _view;
    std::shared_ptr<FarmConfig> _farm;
    std::shared_ptr<IGoodsSpawner> _spawner;
    const engine::KeyboardState* _keyboard;
    std::unique_ptr<IProductStackCollection> _collection;
    engine::rx::CompositeDisposable _lifetime;
};

// The test scene's installer: the stack view, the harness, the goods spawner and its pool.
class ProductSceneInstaller final : public engine::di::Installer {
public:
    explicit ProductSceneInstaller(const engine::KeyboardState* keyboard = nullptr) : _keyboard(keyboard) {}
    void InstallBindings(engine::di::Container& c) override;

private:
    const engine::KeyboardState* _keyboard;
};

}  // namespace game
