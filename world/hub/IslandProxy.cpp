/*
 * Erasers and islands come and go independently, and the two lists here join them. A registration
 * goes to the current island's objects at once and into a list, and OnIslandLoaded replays the
 * lists to the next island. The island's objects therefore have to be set before its loading
 * completes. Listeners subscribe to the hub's own total and texel streams, which carry on from one
 * map to the next.
 */
#include "world/hub/IslandProxy.h"

#include "world/grass/IGrassBender.h"
#include "world/grass/IGrassCircleEraser.h"
#include "world/grass/IGrassMap.h"

#include "core/level/IGcLevel.h"
#include "engine/di/Resolver.h"
#include "world/gen/IHaveLevelGenConfig.h"

#include <algorithm>

namespace game {

namespace {

void DropDead(std::vector<GrassEraserRef>& list) {
    std::erase_if(list, [](const GrassEraserRef& e) { return !e.IsAlive(); });
}

void AddOnce(std::vector<GrassEraserRef>& list, GrassEraserRef eraser) {
    // Sweeping first keeps the list free of dead handles and the search short: adding A to [A,
    // dead, B] leaves [A, B].
    DropDead(list);
    if (std::find(list.begin(), list.end(), eraser) == list.end()) list.push_back(eraser);
}

// Erasing one match is enough because AddOnce admits no duplicates. The iterator is used before
// DropDead, which would invalidate it. An eraser that was never listed changes nothing.
void RemoveFirst(std::vector<GrassEraserRef>& list, GrassEraserRef eraser) {
    auto it = std::find(list.begin(), list.end(), eraser);
    if (it != list.end()) list.erase(it);
    DropDead(list);
}

}  // namespace

IslandProxy::IslandProxy(engine::di::Resolver& resolver) : IslandProxy(resolver.Resolve<IGcLevel>()) {}

IslandProxy::IslandProxy(std::shared_ptr<IGcLevel> gcLevel) : _gcLevel(std::move(gcLevel)) {}

IslandProxy::~IslandProxy() {
    // The subscriptions capture this, so they must end before the members they write to are
    // destroyed.
    Dispose();
}

void IslandProxy::Inject(engine::di::Resolver& island) {
    SetIslandObjects(island.TryResolve<IGrassMap>(), island.TryResolve<IGrassBender>(),
                     island.TryResolve<IHaveLevelGenConfig>());
}

void IslandProxy::SetIslandObjects(const std::shared_ptr<IGrassMap>& grassMap,
                                   const std::shared_ptr<IGrassBender>& grassBender,
                                   const std::shared_ptr<IHaveLevelGenConfig>& haveLevelGenConfig) {
    // Each handle is replaced on its own. An island without one of these objects leaves the old
    // handle in place, and that reads null once its object is gone.
    if (grassMap) _grassMap.Reset(grassMap);
    if (grassBender) _grassBender.Reset(grassBender);
    if (haveLevelGenConfig) _haveLevelGenConfig.Reset(haveLevelGenConfig);
}

void IslandProxy::SetTrolleyBuilding(ITrolleyBuilding* trolleyBuilding, engine::Ref<engine::RefTarget> owner) {
    if (trolleyBuilding) _trolleyBuilding.Reset(trolleyBuilding, std::move(owner));
}

void IslandProxy::Initialize() {
    _gcLevel->OnLoadingComplete().Subscribe([this] { OnIslandLoaded(); }).AddTo(_lifetimeDisposables);
}

void IslandProxy::Dispose() {
    _islandDisposables.Dispose();
    _lifetimeDisposables.Dispose();
}

void IslandProxy::OnIslandLoaded() {
    // Clear rather than Dispose, because the group takes the new map's subscriptions right below.
    // Left in place, the old ones would relay a map twice if it were still there at the next load.
    // With no map, _erasedTotal keeps its last value.
    _islandDisposables.Clear();
    IGrassMap* map = _grassMap.Get();
    if (map) {
        map->ErasedTotal().Subscribe([this](int total) { _erasedTotal.SetValue(total); }).AddTo(_islandDisposables);
        map->ErasedOne().Subscribe([this](const ErasedTexel& e) { _erasedOne.Execute(e); }).AddTo(_islandDisposables);
    }
    // The loops below dereference Get() without a check, so dead handles have to be gone by then.
    DropDead(_erasers);
    DropDead(_bendErasers);
    // The erasers arrive from another island (or a teleport): their next sweep starts where they are.
    for (const GrassEraserRef& e : _erasers) e.Get()->ResetCenters();
    for (const GrassEraserRef& e : _bendErasers) e.Get()->ResetCenters();
    // The hand-over comes after both reset loops, so neither the bender nor the map receives an
    // eraser still holding centres from the old place.
    if (IGrassBender* bender = _grassBender.Get()) bender->AddCircleErasers(_bendErasers);
    if (map) map->AddCircleErasers(_erasers);
}

const game::LevelGenConfig* IslandProxy::LevelGenConfig() const {
    const IHaveLevelGenConfig* holder = _haveLevelGenConfig.Get();
    // Null means either no holder or a holder without a config. The pointer carries no ownership,
    // so don't keep it across an island change.
    return holder ? holder->LevelGenConfig().get() : nullptr;
}

void IslandProxy::AddBendCircleEraser(GrassEraserRef eraser) {
    if (IGrassBender* bender = _grassBender.Get()) bender->AddCircleEraser(eraser);
    AddOnce(_bendErasers, eraser);
}

void IslandProxy::RemoveBendCircleEraser(GrassEraserRef eraser) {
    if (IGrassBender* bender = _grassBender.Get()) bender->RemoveCircleEraser(eraser);
    RemoveFirst(_bendErasers, eraser);
}

void IslandProxy::AddCircleEraser(GrassEraserRef eraser) {
    // The live map gets this call even for an eraser already listed, as AddOnce filters only the
    // list.
    if (IGrassMap* map = _grassMap.Get()) map->AddCircleEraser(eraser);
    AddOnce(_erasers, eraser);
}

void IslandProxy::RemoveCircleEraser(GrassEraserRef eraser) {
    if (IGrassMap* map = _grassMap.Get()) map->RemoveCircleEraser(eraser);
    // It must leave the list too, or the next island load would hand it out again.
    RemoveFirst(_erasers, eraser);
}

}  // namespace game
