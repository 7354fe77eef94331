/*
 * Answers the work search with the controller's live amount and passes unloads to it, keeping no
 * count of its own.
 */
#include "farm/hayloft/HayloftDemand.h"

#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "farm/hayloft/IHayloftController.h"

namespace game {

void HayloftDemand::Inject(engine::di::Resolver& resolver) {
    Construct(resolver.Resolve<IHayloftController>());
}

engine::Transform& HayloftDemand::InteractPoint() const {
    // Without a live interact point, the component's own transform serves instead.
    if (auto* t = _interactPoint.Get()) return *t;
    return GetTransform();
}

int HayloftDemand::ProductAmount() const {
    return _hayloftController->ProductAmount().Value();
}

Goods* HayloftDemand::UnloadProduct() {
    return _hayloftController->UnloadProduct();
}

}  // namespace game
