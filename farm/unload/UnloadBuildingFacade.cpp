/*
 * Passes calls and events through to the selling controller and the optional press, holding no
 * selling state of its own. Construct must run before the other methods, since they use the
 * controller without a check.
 */
#include "farm/unload/UnloadBuildingFacade.h"

#include "engine/di/Resolver.h"
#include "farm/unload/IUnloadBuildingController.h"
#include "farm/unload/IUnloadBuildingProduce.h"

namespace game {

void UnloadBuildingFacade::Inject(engine::di::Resolver& resolver) {
    // The controller is required, while the press may be absent and is then null.
    Construct(resolver.Resolve<IUnloadBuildingController>(), resolver.TryResolve<IUnloadBuildingProduce>());
}

void UnloadBuildingFacade::Construct(std::shared_ptr<IUnloadBuildingController> controller,
                                     std::shared_ptr<IUnloadBuildingProduce> produce) {
    _controller = std::move(controller);
    _produce = std::move(produce);
}

engine::rx::Observable<engine::rx::Unit> UnloadBuildingFacade::OnHeroStartUpload() {
    return _controller->OnHeroStartUpload();
}
engine::rx::Observable<engine::rx::Unit> UnloadBuildingFacade::OnUploadEnd() {
    return _controller->OnUploadEnd();
}
engine::rx::Observable<engine::rx::Unit> UnloadBuildingFacade::OnProducedHay() {
    if (_produce) return _produce->OnProducedHay();
    // Without a press, subscribers still get a valid stream; nothing here executes it, so they
    // need no special case.
    return _never;
}
void UnloadBuildingFacade::SetRewardMultiplier(float value) {
    _controller->SetRewardMultiplier(value);
}
void UnloadBuildingFacade::ResetRewardMultiplier() {
    _controller->ResetRewardMultiplier();
}
void UnloadBuildingFacade::LoadCrude(int amount) {
    _controller->LoadCrude(amount);
}

}  // namespace game
