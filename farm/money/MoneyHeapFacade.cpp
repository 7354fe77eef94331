/*
 * Forwards each heap call unchanged to the controller, which keeps the counts and drives the view.
 */
#include "farm/money/MoneyHeapFacade.h"

#include "engine/di/Resolver.h"
#include "farm/money/IMoneyHeapController.h"

namespace game {

// Must run, or Construct be called directly, before the heap is used: the methods below
// dereference the controller without a check.
void MoneyHeapFacade::Inject(engine::di::Resolver& resolver) {
    Construct(resolver.Resolve<IMoneyHeapController>());
}

int MoneyHeapFacade::Count() const {
    return _controller->Count();
}
void MoneyHeapFacade::Push() {
    _controller->Push();
}
void MoneyHeapFacade::PushVisual(Money& money, std::function<void()> callback) {
    _controller->PushVisual(money, std::move(callback));
}
Money* MoneyHeapFacade::Pop() {
    return _controller->Pop();
}
void MoneyHeapFacade::ResetHeap() {
    _controller->ResetHeap();
}

}  // namespace game
