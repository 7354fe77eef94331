/*
 * Forwards every pile call to one of two collaborators: counts and movements go to the controller,
 * while type and height come straight from the view. Inject or Construct has to supply both before
 * any other call, because the pointers are used without a test.
 */
#include "farm/stacks/FarmStackFacade.h"

#include "engine/di/Resolver.h"
#include "farm/stacks/IFarmStackController.h"
#include "farm/stacks/IFarmStackView.h"

namespace game {

void FarmStackFacade::Inject(engine::di::Resolver& resolver) {
    Construct(resolver.Resolve<IFarmStackController>(), resolver.Resolve<IFarmStackView>());
}

void FarmStackFacade::Construct(std::shared_ptr<IFarmStackController> controller,
                                std::shared_ptr<IFarmStackView> view) {
    _controller = std::move(controller);
    _view = std::move(view);
}

int FarmStackFacade::Count() const {
    return _controller->Count();
}
EGoods FarmStackFacade::Type() const {
    return _view->Type();
}
float FarmStackFacade::Height() const {
    return _view->GetHeight();
}
void FarmStackFacade::Push() {
    _controller->Push();
}
void FarmStackFacade::Push(Goods& goods) {
    _controller->Push(goods);
}
void FarmStackFacade::PushVisual(Goods& goods) {
    // The controller tests the callback before calling it, so null simply means nobody is told of
    // the landing.
    _controller->PushVisual(goods, nullptr);
}
void FarmStackFacade::PushVisual(Goods& goods, std::function<void()> callback) {
    _controller->PushVisual(goods, std::move(callback));
}
Goods* FarmStackFacade::Pop() {
    return _controller->Pop();
}
void FarmStackFacade::ResetStack() {
    _controller->ResetStack();
}

}  // namespace game
