/*
 * Passes calls from the hayloft's outside users to the shared controller, which Inject or
 * Construct must supply before the first call, as the pointer is used unchecked.
 */
#include "farm/hayloft/HayloftFacade.h"

#include "engine/di/Resolver.h"
#include "farm/hayloft/IHayloftController.h"

namespace game {

void HayloftFacade::Inject(engine::di::Resolver& resolver) {
    Construct(resolver.Resolve<IHayloftController>());
}

const engine::rx::ReadOnlyReactiveProperty<bool>& HayloftFacade::IsFull() const {
    return _controller->IsFull();
}

bool HayloftFacade::LoadVisual(Goods& goods, std::function<void()> callback) {
    return _controller->LoadVisual(goods, std::move(callback));
}

void HayloftFacade::Load(int delta) {
    _controller->Load(delta);
}

}  // namespace game
