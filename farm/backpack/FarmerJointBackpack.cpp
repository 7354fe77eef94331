/*
 * Carries goods in layers posed by a joint simulation. Construct builds the collection, which
 * assigns goods to layers, and the joint stack, which poses the layers; one transform per layer
 * ties the two together by index. Instant loads and flights both end in Add. A changed layer count
 * adds, shows or hides layers through OnLayersCount, and Refresh then hangs the goods on them.
 * FixedUpdate steps the simulation and LateUpdate copies its poses to the transforms. Construct
 * must come before Start and before goods are loaded or taken.
 */
#include "farm/backpack/FarmerJointBackpack.h"

#include "core/config/EUpgrade.h"
#include "core/config/FarmConfig.h"
#include "core/controller/GameEvents.h"
#include "core/upgrade/IGcUpgrade.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "engine/tween/Tween.h"
#include "farm/goods/Goods.h"
#include "farm/goods/IGoodsSpawner.h"

namespace game {

FarmerJointBackpack::FarmerJointBackpack(engine::Transform* contentPivot, engine::Transform* maxStateIndicator,
                                         engine::GameObject* border)
    : _contentPivot(contentPivot), _maxStateIndicator(maxStateIndicator), _border(border) {}

void FarmerJointBackpack::Inject(engine::di::Resolver& resolver) {
    // Only the config is required, since Construct reads it at once; the other services may be
    // null.
    Construct(resolver.Resolve<FarmConfig>(), resolver.TryResolve<IGcUpgrade>(), resolver.TryResolve<GameEvents>(),
              resolver.TryResolve<IGoodsSpawner>());
}

void FarmerJointBackpack::Construct(std::shared_ptr<const FarmConfig> config, std::shared_ptr<IGcUpgrade> upgrade,
                                    std::shared_ptr<GameEvents> events, std::shared_ptr<IGoodsSpawner> spawner) {
    _spawner = std::move(spawner);
    _config = std::move(config);
    _upgrade = std::move(upgrade);
    _events = std::move(events);
    _collection = std::make_unique<ProductStackCompactCollection>(
        _config->FarmerGoodsVolume, _config->FarmerCompactBackpackSize, _config->FarmerBackpackUnitSize);
    _joints = std::make_unique<engine::JointStack>();
    _joints->SetBasePose(_contentPivot->Position(), _contentPivot->Rotation());
    // The collection raises its layer count during a push or pop, before the refresh.
    _subscriptions.Add(_collection->LayersCount().Subscribe([this](int n) { OnLayersCount(n); }));
}

void FarmerJointBackpack::Start() {
    // Returning here also leaves OnStart unraised, so nothing tries to load goods into a missing
    // collection.
    if (!_collection) {
        engine::Log::Error("Farmer backpack on '{}' was never set up", GetGameObject().Name());
        return;
    }
    RefreshCapacity();
    if (_upgrade) {
        _subscriptions.Add(_upgrade->OnBuyUpgrade().Subscribe([this](const std::pair<int, EUpgrade>& bought) {
            if (bought.second == EUpgrade::FarmerBackpackCapacity) {
                RefreshCapacity();
                // Checked again at once, because a purchase can end the full state without any
                // goods moving: 10 of 10 becomes 10 of 15.
                if (_maxStateIndicator) _maxStateIndicator->GetGameObject().SetActive(Count() >= _capacity);
            }
        }));
    }
    _onStart.Execute();
}

void FarmerJointBackpack::RefreshCapacity() {
    _capacity = _upgrade ? _upgrade->GetUpgradeValue(EUpgrade::FarmerBackpackCapacity) : 0;
}

void FarmerJointBackpack::OnDestroy() {
    // The flights' callbacks use this object, so they must stop before it goes away.
    for (auto& f : _flights)
        if (f) f->Kill();
    _flights.clear();
    _subscriptions.Dispose();
}

void FarmerJointBackpack::FixedUpdate() {
    if (!_joints) return;
    // The base follows the pivot before each step, so the layers react to where the carrier is
    // now. With no running application the step is 1/50, or 0.02 seconds.
    _joints->SetBasePose(_contentPivot->Position(), _contentPivot->Rotation());
    engine::Application* app = engine::Application::Current();
    _joints->Step(app ? app->GetTime().FixedDeltaTime() : 1.0f / 50.0f);
}

void FarmerJointBackpack::LateUpdate() {
    SyncLayers();
}

// The layers are children of the pivot and would move rigidly with it; writing world poses from
// the joints replaces that motion. Inactive layers are skipped.
void FarmerJointBackpack::SyncLayers() {
    if (!_joints) return;
    for (int i = 0; i < static_cast<int>(_layerTransforms.size()); ++i)
        if (_joints->IsActive(i))
            _layerTransforms[i]->SetPositionAndRotation(_joints->LayerPosition(i), _joints->LayerRotation(i));
}

// Layers are added but never removed: going from 3 to 2 hides the third, and a later rise to 3
// shows it again.
void FarmerJointBackpack::OnLayersCount(int n) {
    if (!_joints) return;
    while (_joints->LayerCount() < n) {
        // A joint layer and its transform are added in the same pass, which keeps index i the same
        // layer in both lists.
        const int index = _joints->AddLayer(_config->FarmerBackpackUnitSize.y);
        engine::GameObject& layer = _contentPivot->GetGameObject().CreateChild("Layer " + std::to_string(index));
        _layerTransforms.push_back(&layer.GetTransform());
    }
    if (_joints->LayerCount() > 0) _joints->SetConnectedAncorY(0, 0.0f);
    _joints->SetActiveLayers(n);
    for (int i = 0; i < static_cast<int>(_layerTransforms.size()); ++i)
        _layerTransforms[i]->GetGameObject().SetActive(i < n);
    // Layers just shown take their simulated pose now rather than waiting for LateUpdate.
    SyncLayers();
}

void FarmerJointBackpack::Add(Goods& goods) {
    engine::Transform& t = goods.GetTransform();
    // The local pose is cleared before the push because Refresh keeps local x and z; otherwise an
    // offset left from the flight could carry over.
    t.SetParent(_contentPivot, false);
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Types without an entry in the config keep scale 1.
    auto scale = _config->FarmerBackpackGoodsScale.find(goods.Type());
    t.SetLocalScale(glm::vec3(scale == _config->FarmerBackpackGoodsScale.end() ? 1.0f : scale->second));
    // Goods the collection refuses are released from the pivot at scale 1, and nothing is
    // refreshed.
    if (!_collection->Push(goods)) {
        t.SetParent(nullptr, true);
        t.SetLocalScale(glm::vec3(1.0f));
        return;
    }
    Refresh();
}

// Hangs all goods on the transforms of their current layers, since a push or pop may have changed
// the layers.
void FarmerJointBackpack::Refresh() {
    const int layers = _collection->LayersCount().Value();
    for (int i = 0; i < layers && i < static_cast<int>(_layerTransforms.size()); ++i) {
        EGoods ignored;
        for (Goods* g : _collection->GetLayerContent(i, ignored)) {
            engine::Transform& t = g->GetTransform();
            const glm::vec3 local = t.LocalPosition();
            t.SetParent(_layerTransforms[i], false);
            // Height comes from the layer, so only the place within it is kept: local (0.2, 0.5,
            // 0.1) becomes (0.2, 0, 0.1).
            t.SetLocalPosition({local.x, 0.0f, local.z});
            t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        if (i == 0) _joints->SetConnectedAncorY(0, 0.0f);
    }
    // The indicator rides on the top layer, one unit height above its origin; with 3 layers that
    // is index 2.
    if (layers > 0 && _maxStateIndicator && layers <= static_cast<int>(_layerTransforms.size())) {
        _maxStateIndicator->SetParent(_layerTransforms[layers - 1], false);
        _maxStateIndicator->SetLocalPosition({0.0f, _config->FarmerBackpackUnitSize.y, 0.0f});
    }
    if (_events) _events->OnFarmerBackpackChange.Execute();
    _isEmpty.SetValue(Count() == 0);
    if (_maxStateIndicator) _maxStateIndicator->GetGameObject().SetActive(Count() >= _capacity);
    if (_border) _border->SetActive(Count() != 0);
    if (_events) _events->OnFarmerBackpackChange.Execute();
}

void FarmerJointBackpack::LoadGoods(Goods& goods) {
    if (FreeSpace() <= 0) return;
    Add(goods);
}

void FarmerJointBackpack::LoadGoodsVisual(Goods& goods, std::function<void()> callback) {
    // Refused goods stay where they are and the callback is not run.
    if (FreeSpace() <= 0) return;
    // Held until landing, so several flights started in a row cannot claim the same place.
    ++_reserved;
    const float height = _joints->Height();
    ArcTuning tuning{_config->BackpackTweenHeight, _config->BackpackTweenDuration, _config->BackpackTweenMaxSpeed,
                     _config->BackpackTweenEase};
    Goods* flying = &goods;
    auto flight = FlyAlongArc(
        goods.GetTransform(),
        [this, height] {
            return _contentPivot->TransformPoint({0.0f, height, 0.0f});
        },
        tuning, _contentPivot,
        [this, flying, callback = std::move(callback)] {
            --_reserved;
            Add(*flying);
            if (callback) callback();
        });
    // Finished flights are dropped before a new one is added, so the list does not grow with every
    // load.
    std::erase_if(_flights, [](const std::shared_ptr<engine::tween::Tween>& f) { return !f || !f->IsActive(); });
    _flights.push_back(flight);
}

void FarmerJointBackpack::CompleteFlights() {
    // The list is moved out first, so a landing callback that starts another flight does not alter
    // the list being walked.
    auto flights = std::move(_flights);
    for (auto& f : flights)
        if (f && f->IsActive()) f->Kill(true);
}

// Finishes a pop: the goods have already left the collection, so Refresh arranges only what
// remains. They then leave their layer with the world pose kept, and the scale set by Add is
// undone. Null passes straight through, so the unload methods need no check.
Goods* FarmerJointBackpack::Detach(Goods* goods) {
    if (!goods) return nullptr;
    Refresh();
    goods->GetTransform().SetParent(nullptr, true);
    goods->GetTransform().SetLocalScale(glm::vec3(1.0f));
    return goods;
}

Goods* FarmerJointBackpack::UnloadGoods(EGoods type) {
    return Detach(_collection->Pop(type));
}

Goods* FarmerJointBackpack::UnloadGoods() {
    return Detach(_collection->Pop());
}

bool FarmerJointBackpack::HasGoods(EGoods type) const {
    return _collection && _collection->GetGoodsCount(type) > 0;
}

// Releases the goods here instead of through Detach, so Refresh and its events run once for the
// whole load and not once per item.
std::vector<Goods*> FarmerJointBackpack::TakeAll() {
    std::vector<Goods*> out;
    while (Goods* g = _collection->Pop()) {
        g->GetTransform().SetParent(nullptr, true);
        g->GetTransform().SetLocalScale(glm::vec3(1.0f));
        out.push_back(g);
    }
    _reserved = 0;
    Refresh();
    return out;
}

void FarmerJointBackpack::Clear() {
    for (Goods* g : TakeAll()) {
        // Without a spawner there is no pool to return to, so the goods are only hidden.
        if (_spawner)
            _spawner->Despawn(*g);
        else
            g->GetGameObject().SetActive(false);
    }
}

}  // namespace game
