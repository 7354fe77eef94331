/*
 * Gives the vehicle one entry point by splitting calls two ways: counting and positions go to the
 * controller, display states straight to the current view. It keeps no state of its own, so both
 * collaborators must be set before use.
 */
#include "world/hay/HayStackFacade.h"

#include "engine/di/Resolver.h"
#include "world/hay/IHayStackController.h"
#include "world/hay/IHayStackView.h"
#include "world/hay/IHayStacks.h"

namespace game {

HayStackFacade::HayStackFacade(std::shared_ptr<IHayStackController> controller, std::shared_ptr<IHayStacks> stacks)
    : _hayStackController(std::move(controller)), _hayStacks(std::move(stacks)) {}

HayStackFacade::HayStackFacade(engine::di::Resolver& resolver)
    : HayStackFacade(resolver.Resolve<IHayStackController>(), resolver.Resolve<IHayStacks>()) {}

glm::vec3 HayStackFacade::HayUnloadPos() const {
    return _hayStackController->HayUnloadPos();
}
glm::vec3 HayStackFacade::HayStackTopPosition() const {
    return _hayStackController->HayStackTopPosition();
}
int HayStackFacade::Total() const {
    return _hayStackController->Total();
}
// The animated way in: the piece counts as reserved until it lands, and Total() includes it from
// this call on.
void HayStackFacade::Push(Hay& hay, engine::tween::Callback<void()> done) {
    _hayStackController->Push(hay, std::move(done));
}
Hay* HayStackFacade::Pop(EGrass& type) {
    return _hayStackController->Pop(type);
}
void HayStackFacade::AddCollected(int delta) {
    _hayStackController->AddCollected(delta);
}
// Places the piece in its slot and counts it at once, with no flight.
void HayStackFacade::SilentPush(Hay& hay) {
    _hayStackController->Push(hay);
}
// Counts hay that has no piece: only its type and voxel colour are recorded.
void HayStackFacade::AddSkipedHay(EGrass type) {
    _hayStackController->Push(type);
}
void HayStackFacade::ResetHayStack() {
    _hayStackController->ResetHayStack();
}

// Applies to the view of this moment; without one the call does nothing.
void HayStackFacade::SetFullState(bool full) {
    if (IHayStackView* view = _hayStacks->View()) view->SetFullState(full);
}

void HayStackFacade::SetInfiniteState(bool infinite) {
    if (IHayStackView* view = _hayStacks->View()) view->SetInfiniteTrunkState(infinite);
}

}  // namespace game
