#pragma once
// The unload building's interface for the rest of the game: forwards to the selling controller
// and, with the farmer system, to the press. Found in the platform scene.

#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/ReactiveCommand.h"
#include "farm/unload/IUnloadBuildingFacade.h"

#include <memory>

namespace game {

class IUnloadBuildingController;
class IUnloadBuildingProduce;

class UnloadBuildingFacade : public engine::Component, public engine::di::IInjectable, public IUnloadBuildingFacade {
public:
    using Interfaces = engine::di::Interfaces<IUnloadBuildingFacade>;

    void Inject(engine::di::Resolver& resolver) override;
    void Construct(std::shared_ptr<IUnloadBuildingController> controller,
                   std::shared_ptr<IUnloadBuildingProduce> produce);

    engine::rx::Observable<engine::rx::Unit> OnHeroStartUpload() override;
    engine::rx::Observable<engine::rx::Unit> OnUploadEnd() override;
    engine::rx::Observable<engine::rx::Unit> OnProducedHay() override;
    void SetRewardMultiplier(float value) override;
    void ResetRewardMultiplier() override;
    void LoadCrude(int amount) override;

private:
    std::shared_ptr<IUnloadBuildingController> _controller;
    std::shared_ptr<IUnloadBuildingProduce> _produce;
    engine::rx::ReactiveCommand<> _never;
};

}  // namespace game
