/*
 * Joins the pick-up's object, view and trigger behind one interface. ShowBooster and Hide switch
 * the object and the trigger together, and the trigger's signal is passed on with the facade
 * itself as the argument.
 */
#include "hero/boosts/BoosterFacade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"

namespace game {

void BoosterFacade::SetStartPosition(const glm::vec3& p) {
    GetTransform().SetPosition(p);
}

void BoosterFacade::Inject(engine::di::Resolver& r) {
    if (auto start = r.TryResolve<glm::vec3>()) SetStartPosition(*start);
}

bool BoosterFacade::IsActive() const {
    return GetGameObject().ActiveSelf();
}

engine::rx::Observable<engine::rx::Unit> BoosterFacade::OnBlur() const {
    return _interact ? _interact->OnBlur() : engine::rx::Observable<engine::rx::Unit>{};
}

void BoosterFacade::Start() {
    // A pick-up shown before Start ran must stay visible, hence the flag.
    if (!_shown) Hide();
    if (_interact) _disposables.Add(_interact->OnInteract().Subscribe([this] { _onInteract.Execute(this); }));
}

void BoosterFacade::ShowBooster(const glm::vec3& position, EBoost type) {
    if (IsActive()) return;
    GetTransform().SetPosition(position);
    if (_view) _view->SetModel(type);
    GetGameObject().SetActive(true);
    _type = type;
    _shown = true;
    if (_interact) _interact->SetActive(true);
}

// The type is kept, so Type() still names the last shown boost after hiding.
void BoosterFacade::Hide() {
    GetGameObject().SetActive(false);
    if (_interact) _interact->SetActive(false);
}

}  // namespace game
