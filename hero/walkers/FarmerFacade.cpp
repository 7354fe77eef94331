/*
 * Gives callers one handle on the farmer: activation goes to the controller and the game object,
 * goods calls to the backpack. Either collaborator may be missing, and each call then falls back
 * to a neutral result.
 */
#include "hero/walkers/FarmerFacade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "hero/avatars/IFarmerBackpack.h"
#include "hero/walkers/IActorController.h"

namespace game {

void FarmerFacade::Inject(engine::di::Resolver& r) {
    Construct(r.TryResolve<IActorController>(), r.TryResolve<IFarmerBackpack>());
}

void FarmerFacade::Construct(std::shared_ptr<IActorController> controller, std::shared_ptr<IFarmerBackpack> backpack) {
    _controller = std::move(controller);
    _backpack = std::move(backpack);
}

void FarmerFacade::SetActive(bool state) {
    // The controller comes first, so IsActive already holds the new state when the game object is
    // switched.
    if (_controller) _controller->IsActive().SetValue(state);
    GetGameObject().SetActive(state);
}

void FarmerFacade::SetActive(bool state, glm::vec3 position, glm::quat rotation) {
    engine::Transform& t = GetTransform();
    // Placed before activation, so the object never becomes active at its old spot.
    t.SetPositionAndRotation({position.x, t.Position().y, position.z}, rotation);
    SetActive(state);
}

void FarmerFacade::LoadGoods(Goods& goods) {
    if (_backpack) _backpack->LoadGoods(goods);
}
int FarmerFacade::FreeBackpackSpace() const {
    // A missing backpack reads as having no room, not as empty.
    return _backpack ? _backpack->FreeSpace() : 0;
}
int FarmerFacade::GoodsCount() const {
    return _backpack ? _backpack->Count() : 0;
}
bool FarmerFacade::HasGoods(EGoods type) const {
    return _backpack && _backpack->HasGoods(type);
}
Goods* FarmerFacade::UnloadGoods(EGoods type) {
    return _backpack ? _backpack->UnloadGoods(type) : nullptr;
}
Goods* FarmerFacade::UnloadGoods() {
    return _backpack ? _backpack->UnloadGoods() : nullptr;
}

}  // namespace game
