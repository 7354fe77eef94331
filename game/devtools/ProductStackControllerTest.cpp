/*
 * Drives a compact goods stack from the keyboard and mirrors it in a view of stacked layers. A key
 * press seen in Tick spawns goods into the collection or pops them out, and the collection's layer
 * count and rebuild signals then lead back here to grow the view, switch its layers and hang the
 * goods under them. Initialize has to run first, since pushes and pops do nothing without the
 * collection it creates. The installer at the end wires the controller, the view, the spawner and
 * the goods pool together.
 */
#include "game/devtools/ProductStackControllerTest.h"

#include "core/config/FarmConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/PoolSettings.h"
#include "engine/input/KeyboardState.h"
#include "engine/rx/Observable.h"
#include "engine/text/EnumNames.h"
#include "farm/goods/Goods.h"
#include "farm/goods/GoodsSpawner.h"
#include "farm/goods/IGoodsSpawner.h"
#include "farm/stacks/ProductStackCompactCollection.h"

#include <fmt/format.h>

namespace game {

void JointsStackView::AddLayer(float height) {
    engine::GameObject& layer = GetGameObject().CreateChild(fmt::format("Layer{}", _layers.size()));
    // The new layer starts where the ones below it end: on top of two layers of height 0.5 it gets
    // y = 1.0, and the first one gets 0.
    float y = 0.0f;
    for (const Layer& l : _layers) y += l.height;
    layer.GetTransform().SetLocalPosition({0.0f, y, 0.0f});
    _layers.push_back(Layer{&layer, height, 0.0f});
}

// Surplus layers are switched off, not removed, so they can be reused when the count grows again.
// With five layers and a count of 3, indices 0 to 2 are on and 3 and 4 are off.
void JointsStackView::SetActiveLayers(int count) {
    for (int i = 0; i < LayersCount(); ++i)
        if (_layers[static_cast<std::size_t>(i)].object)
            _layers[static_cast<std::size_t>(i)].object->SetActive(i < count);
}

JointsStackView& JointsStackView::Build(engine::Scene& scene) {
    return scene.CreateGameObject("JointsStackView").AddComponent<JointsStackView>();
}

ProductStackControllerTest::ProductStackControllerTest(std::shared_ptr<IJointsStackView> view,
                                                       std::shared_ptr<FarmConfig> farm,
                                                       std::shared_ptr<IGoodsSpawner> spawner,
                                                       const engine::KeyboardState* keyboard)
    : _view(std::move(view)), _farm(std::move(farm)), _spawner(std::move(spawner)), _keyboard(keyboard) {}

void ProductStackControllerTest::Initialize() {
    const FarmConfig defaults;
    const FarmConfig& farm = _farm ? *_farm : defaults;
    _collection = std::make_unique<ProductStackCompactCollection>(
        farm.FarmerGoodsVolume, farm.FarmerCompactBackpackSize, farm.FarmerBackpackUnitSize);
    IProductStackCollection* collection = _collection.get();
    engine::rx::Observable<int> layers = collection->LayersCount().AsObservable();
    // A rebuild may leave the layer count as it was, so it is a trigger of its own; mapping it to
    // an int gives both streams the same element type for the merge.
    engine::rx::Observable<int> rebuilds = collection->OnRebuild().AsObservable().Select(
        [collection](const auto&) { return collection->LayersCount().Value(); });
    // The handler gets the count read at the time of the call, not the value carried by the event.
    layers.Merge(rebuilds)
        .Subscribe([this, collection](int) { CollectionLayersCountChangeHandler(collection->LayersCount().Value()); })
        .AddTo(_lifetime);
}

void ProductStackControllerTest::CollectionLayersCountChangeHandler(int count) {
    if (!_view) return;
    const float height = _farm ? _farm->FarmerBackpackUnitSize.y : 0.0f;
    while (_view->LayersCount() < count) _view->AddLayer(height);
    _view->SetActiveLayers(count);
    DistributeGoodsByLayers();
}

void ProductStackControllerTest::DistributeGoodsByLayers() {
    if (!_view || !_collection) return;
    const int layers = _collection->LayersCount().Value();
    // Bounded by both counts, as key 1 can give the view more layers than the collection has.
    for (int index = 0; index < layers && index < _view->LayersCount(); ++index) {
        EGoods type = EGoods::None;
        engine::GameObject* layer = _view->GetLayer(index).object;
        if (!layer) continue;
        for (Goods* goods : _collection->GetLayerContent(index, type)) {
            engine::Transform& t = goods->GetGameObject().GetTransform();
            // Read before the parent changes, so that x and z can be written back afterwards. Only
            // y is dropped: (0.2, 0.7, -0.1) becomes (0.2, 0, -0.1), level with the layer's
            // origin.
            const glm::vec3 local = t.LocalPosition();
            t.SetParent(&layer->GetTransform(), false);
            t.SetLocalPosition({local.x, 0.0f, local.z});
        }
    }
}

void ProductStackControllerTest::Push(Goods& goods) {
    if (!_collection) return;
    _collection->Push(goods);
    // Goods that join an existing layer need not change the layer count, so the new item is placed
    // here without waiting for the subscription.
    DistributeGoodsByLayers();
}

Goods* ProductStackControllerTest::Pop() {
    return _collection ? _collection->Pop() : nullptr;
}

Goods* ProductStackControllerTest::Pop(EGoods type) {
    return _collection ? _collection->Pop(type) : nullptr;
}

void ProductStackControllerTest::SpawnAndPush(EGoods type) {
    if (!_spawner) return;
    Push(_spawner->Spawn(glm::vec3(0.0f), type));
    ShowInfo();
}

// Takes null when nothing was popped; the stack is still logged then. The type is logged before
// Despawn gives the goods back to the spawner.
void ProductStackControllerTest::PopStep(Goods* goods) {
    if (goods) {
        engine::Log::Info("---> POPED: {}", engine::EnumName(goods->Type()));
        if (_spawner) _spawner->Despawn(*goods);
    }
    ShowInfo();
}

void ProductStackControllerTest::SetAnchorHeights(float height) {
    if (!_view) return;
    // Covers switched-off layers too, so they already have this height when they come back on.
    for (int i = 0; i < _view->LayersCount(); ++i) _view->GetLayer(i).connectedAnchorHeight = height;
}

void ProductStackControllerTest::ShowInfo() {
    if (!_collection) return;
    engine::Log::Info("============= === = LayerCount: {} | Count {}", _collection->LayersCount().Value(),
                      _collection->Count());
    for (int index = 0; index < _collection->LayersCount().Value(); ++index) {
        EGoods type = EGoods::None;
        const auto content = _collection->GetLayerContent(index, type);
        engine::Log::Info("Layer ({}) [{}]: {}", engine::EnumName(type), index, content.size());
    }
}

// The checks are independent, so several keys going down in one frame all act, in the order
// listed.
void ProductStackControllerTest::Tick() {
    if (!_keyboard) return;
    auto down = [this](SDL_Scancode key) { return _keyboard->WentDown(key); };
    if (down(SDL_SCANCODE_1) && _view) {
        // On an empty view these land at y = 0 and y = 0.5. The collection does not know of them,
        // so its next layer count change switches off those beyond its count.
        _view->AddLayer(0.5f);
        _view->AddLayer(0.5f);
    }
    if (down(SDL_SCANCODE_2)) SetAnchorHeights(0.2f);
    if (down(SDL_SCANCODE_3)) SetAnchorHeights(0.3f);
    if (down(SDL_SCANCODE_5)) SpawnAndPush(EGoods::Hay);
    if (down(SDL_SCANCODE_6)) SpawnAndPush(EGoods::Milk);
    if (down(SDL_SCANCODE_7)) SpawnAndPush(EGoods::Egg);
    if (down(SDL_SCANCODE_9)) PopStep(Pop(EGoods::Milk));
    if (down(SDL_SCANCODE_0)) PopStep(Pop(EGoods::Egg));
    if (down(SDL_SCANCODE_I)) ShowInfo();
    if (down(SDL_SCANCODE_P)) PopStep(Pop());
}

void ProductSceneInstaller::InstallBindings(engine::di::Container& c) {
    c.Bind<IJointsStackView>().To<JointsStackView>().FromComponentInHierarchy();
    c.BindInterfacesTo<ProductStackControllerTest>()
        .FromMethod([keyboard = _keyboard](engine::di::Container& r) {
            // Resolved inside the factory, which lets the spawner be bound further down. The
            // config may be absent; Initialize then falls back to default values.
            return std::make_shared<ProductStackControllerTest>(
                r.Resolve<IJointsStackView>(), r.TryResolve<FarmConfig>(), r.Resolve<IGoodsSpawner>(), keyboard);
        })
        .AsSingle();
    c.BindInterfacesTo<GoodsSpawner>().AsSingle();
    // Looked up during installation, so a config must be resolvable by now for its prefab name to
    // be used; a missing config or an empty name gives "Goods".
    auto farm = c.TryResolve<FarmConfig>();
    const std::string prefab = farm && !farm->GoodsPrefab.empty() ? farm->GoodsPrefab : "Goods";
    c.BindMemoryPool<Goods::Pool>(engine::di::PoolSettings{prefab, {}, 40, engine::di::EPoolGrowth::Double, "Goods"});
}

}  // namespace game
