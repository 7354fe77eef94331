/*
 * Pairs each change of the pile's counts with the matching call on the view. A landing turns a
 * reservation into a standing item before the caller's callback runs, so Total stays the same and
 * the callback already sees the new Count.
 */
#include "farm/stacks/FarmStackController.h"

#include "engine/di/Resolver.h"
#include "farm/stacks/IFarmStackView.h"

#include <utility>

namespace game {

FarmStackController::FarmStackController(engine::di::Resolver& resolver)
    : FarmStackController(resolver.Resolve<IFarmStackView>()) {}

FarmStackController::FarmStackController(std::shared_ptr<IFarmStackView> view) : _view(std::move(view)) {}

void FarmStackController::Push() {
    ++_collected;
    _view->Load();
}

void FarmStackController::Push(Goods& goods) {
    ++_collected;
    _view->Load(goods);
}

void FarmStackController::PushVisual(Goods& goods, std::function<void()> callback) {
    // With 3 standing and 2 flying, the next goods gets slot 5, just past them all.
    int slot = _collected + _reserved;
    ++_reserved;
    _view->LoadVisual(goods, slot, [this, alive = _lifetime.Watch(), callback = std::move(callback)] {
        if (!alive.IsAlive()) return;
        ++_collected;
        --_reserved;
        if (callback) callback();
    });
}

Goods* FarmStackController::Pop() {
    if (_collected <= 0) return nullptr;
    --_collected;
    return _view->Unload();
}

void FarmStackController::ResetStack() {
    _view->ResetStack();
    _collected = 0;
}

}  // namespace game
