/*
 * Counts packs standing and packs in flight, and passes the visible work to the view.
 */
#include "farm/money/MoneyHeapController.h"

#include "engine/di/Resolver.h"
#include "farm/money/IMoneyHeapView.h"

#include <utility>

namespace game {

MoneyHeapController::MoneyHeapController(engine::di::Resolver& resolver)
    : MoneyHeapController(resolver.Resolve<IMoneyHeapView>()) {}

MoneyHeapController::MoneyHeapController(std::shared_ptr<IMoneyHeapView> view) : _view(std::move(view)) {}

void MoneyHeapController::Push() {
    ++_collected;
    _view->Load();
}

void MoneyHeapController::PushVisual(Money& money, std::function<void()> callback) {
    // Flying packs have slots reserved ahead of this one: with 3 standing and 2 in flight, the new
    // pack aims for slot 5.
    int slot = _collected + _reserved;
    ++_reserved;
    _view->LoadVisual(money, slot, [this, alive = _lifetime.Watch(), callback = std::move(callback)] {
        if (!alive.IsAlive()) return;
        // Both counts change before the callback runs, so it sees the pack as standing and Total
        // unchanged.
        ++_collected;
        --_reserved;
        if (callback) callback();
    });
}

Money* MoneyHeapController::Pop() {
    if (_collected <= 0) return nullptr;
    --_collected;
    return _view->Unload();
}

void MoneyHeapController::ResetHeap() {
    _view->ResetHeap();
    _collected = 0;
}

}  // namespace game
