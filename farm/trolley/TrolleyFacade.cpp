/*
 * Routes trolley calls to the controller, view or hay stack and supplies the upgrade values they
 * need. Inject resolves the dependencies and hands them to Construct, which builds the controller.
 * Calls that need the controller before then do nothing or give a neutral result. Update then
 * ticks it, and OnDestroy disposes its subscriptions.
 */
#include "farm/trolley/TrolleyFacade.h"

#include "farm/trolley/TrolleyHayStack.h"
#include "farm/trolley/TrolleyView.h"

#include "core/config/EUpgrade.h"
#include "core/upgrade/IGcUpgrade.h"

#include "engine/di/Resolver.h"

namespace game {

void TrolleyFacade::Inject(engine::di::Resolver& resolver) {
    auto config = resolver.TryResolve<TrolleyConfig>();
    // A missing config falls back to the TrolleyConfig defaults; a missing upgrade service stays
    // null, and speed and capacity then read as 0.
    Construct(resolver.TryResolve<IGcUpgrade>(), config ? *config : TrolleyConfig{});
}

void TrolleyFacade::Construct(std::shared_ptr<IGcUpgrade> upgrade, const TrolleyConfig& config) {
    _upgradeController = std::move(upgrade);
    // A second Construct must drop the old controller's subscriptions before replacing it.
    if (_controller) _controller->Dispose();
    // The return animation's lambda keeps this raw pointer, so the view must outlive the
    // controller.
    TrolleyView* view = _view;
    _controller = std::make_unique<TrolleyController>(
        TrolleyController::Collaborators{view->SplineFollower(), view->PlatformSpline(), config, _stack,
                                         [view](float duration, std::function<void()> ready) {
                                             view->ShowReturnAnimation(duration, std::move(ready));
                                         }});
    _controller->Initialize();
}

glm::vec3 TrolleyFacade::HayLoadPos() const {
    return _stack->HayUnloadPos();
}
glm::vec3 TrolleyFacade::HayStackTopPosition() const {
    return _stack->HayStackTopPosition();
}

engine::rx::Observable<int> TrolleyFacade::OnFinish() const {
    // Subscribers that come before Construct get a command that this class never fires, not the
    // later controller's.
    return _controller ? _controller->OnFinish() : engine::rx::Observable<int>(_noFinish);
}

void TrolleyFacade::StartMove() {
    if (_controller)
        _controller->StartMove(
            static_cast<float>(_upgradeController ? _upgradeController->GetUpgradeValue(EUpgrade::TrolleySpeed) : 0));
}

// Without a controller there is no animation to wait for, so onReady runs at once and the caller's
// sequence goes on.
void TrolleyFacade::TrolleyReset(std::function<void()> onReady) {
    if (_controller)
        _controller->TrolleyReset(std::move(onReady));
    else if (onReady)
        onReady();
}

void TrolleyFacade::AddHay(Hay& hay) {
    if (_controller) _controller->AddHay(hay);
}
void TrolleyFacade::AddHay() {
    if (_controller) _controller->AddHay();
}
void TrolleyFacade::AddHay(EGrass type) {
    if (_controller) _controller->AddHay(type);
}

void TrolleyFacade::SetUnlocked() {
    _view->Activate();
}

int TrolleyFacade::GetTrolleyCapacity() const {
    return _upgradeController ? _upgradeController->GetUpgradeValue(EUpgrade::TrolleyCapacity) : 0;
}

void TrolleyFacade::SetEraserAcrive(bool state) {
    _view->SetEraserActive(state);
}

void TrolleyFacade::Update() {
    if (_controller) _controller->Tick();
}

void TrolleyFacade::OnDestroy() {
    if (_controller) _controller->Dispose();
}

}  // namespace game
