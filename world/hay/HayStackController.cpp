/*
 * Turns pushes and pops of hay into counts and a list of types, then passes both to whichever view
 * IHayStacks reports at that moment. A flying piece holds a reservation from Push until its
 * landing callback, which records the type, moves the count over and refreshes the cube; the other
 * pushes count at once. The view keeps a pointer to the type list and refills its loose pieces
 * from it, so the order of list edits and view calls matters.
 */
#include "world/hay/HayStackController.h"

#include "engine/di/Resolver.h"
#include "world/hay/Hay.h"
#include "world/hay/IHayStackView.h"
#include "world/hay/IHayStacks.h"

namespace game {

HayStackController::HayStackController(engine::di::Resolver& resolver)
    : HayStackController(resolver.Resolve<IHayStacks>()) {}

HayStackController::HayStackController(std::shared_ptr<IHayStacks> hayStacks) : _hayStacks(std::move(hayStacks)) {}

HayStackController::~HayStackController() {
    Dispose();
}

// The new view has no loose pieces of this stack yet, so this is the one refresh that asks for a
// redraw.
void HayStackController::Initialize() {
    _hayStacks->OnViewEnabled()
        .Subscribe([this](IHayStackView*) { UpdateHayStackCube(true); })
        .AddTo(_lifetimeDisposables);
}

void HayStackController::Dispose() {
    // Ends the token first: landing callbacks hold a raw `this` and return early once it is dead.
    _lifetime.Dispose();
    _lifetimeDisposables.Dispose();
}

// Total() is the index of the next free slot, past both landed and flying hay.
glm::vec3 HayStackController::HayUnloadPos() const {
    IHayStackView* view = _hayStacks->View();
    return view ? view->GetHayUnloadPos(Total()) : glm::vec3(0.0f);
}

glm::vec3 HayStackController::HayStackTopPosition() const {
    IHayStackView* view = _hayStacks->View();
    return view ? view->CalcHayStackTopPosition(Total()) : glm::vec3(0.0f);
}

void HayStackController::Push(Hay& hay, engine::tween::Callback<void()> done) {
    // Read before the reservation is added: with 3 landed and 2 flying this piece gets slot 5 and
    // the next one slot 6.
    const int index = _collected + _reserved;
    ++_reserved;
    IHayStackView* view = _hayStacks->View();
    if (!view) return;
    engine::Ref<Hay> piece(&hay);
    view->StartLoadAnimation(hay, index, [this, alive = _lifetime.Watch(), piece, done = std::move(done)] {
        if (!alive.IsAlive()) return;
        if (Hay* landed = piece.Get()) _hayTypes.push_back(landed->Type);
        ++_collected;
        --_reserved;
        UpdateHayStackCube(false);
        if (done) done();
    });
}

void HayStackController::Push(Hay& hay) {
    if (IHayStackView* view = _hayStacks->View()) view->Load(hay, _collected + _reserved);
    _hayTypes.push_back(hay.Type);
    ++_collected;
    UpdateHayStackCube(false);
}

void HayStackController::Push(EGrass type) {
    if (IHayStackView* view = _hayStacks->View()) view->Load(type, _collected + _reserved);
    _hayTypes.push_back(type);
    ++_collected;
    UpdateHayStackCube(false);
}

Hay* HayStackController::Pop(EGrass& type) {
    type = EGrass::None;
    // Hay counted without a type entry (AddCollected) has nothing to pop.
    if (_collected == 0 || _hayTypes.empty()) return nullptr;
    --_collected;
    UpdateHayStackCube(false);
    // Removed before the view unloads, because TryUnloadHay may refill the top layer from this
    // same list and would spawn the popped hay again. The result can be null while `type` is set,
    // when no loose piece was at hand.
    type = _hayTypes.back();
    _hayTypes.pop_back();
    Hay* piece = nullptr;
    if (IHayStackView* view = _hayStacks->View()) view->TryUnloadHay(piece);
    UpdateHayStackCube(false);
    return piece;
}

void HayStackController::AddCollected(int delta) {
    _collected += delta;
    UpdateHayStackCube(false);
}

void HayStackController::ResetHayStack() {
    _collected = 0;
    // The dropped hay's types go with it, or a later redraw would show pieces of hay that is
    // gone; hay still in flight keeps its reservation and adds its type when it lands.
    _hayTypes.clear();
    // Zero is a multiple of any layer size, so this refresh also makes the view return its loose
    // pieces.
    UpdateHayStackCube(false);
}

void HayStackController::UpdateHayStackCube(bool redraw) {
    IHayStackView* view = _hayStacks->View();
    if (!view) return;
    view->SetupHayStackCube(_collected, _hayTypes);
    if (redraw) view->RedrawTopLayer();
}

}  // namespace game
