/*
 * Binds the context of one building from two sources: parts already placed in the hierarchy are
 * looked up, while the production controller is created here on first resolve. That controller is
 * shared by its concrete type and its interfaces, so goods logic, lifecycle calls and the quit
 * signal all act on one object.
 */
#include "game/installers/FarmBuildingInstaller.h"

#include "engine/di/Container.h"
#include "engine/platform/AppEvents.h"
#include "farm/buildings/BuildingBase.h"
#include "farm/buildings/BuyableBuilding.h"
#include "farm/production/BuildingProductsView.h"
#include "farm/production/FarmProduceController.h"
#include "farm/stacks/FarmStackFacade.h"

namespace game {

void FarmBuildingInstaller::InstallBindings(engine::di::Container& c) {
    c.BindInterfacesTo<BuildingBase>().FromComponentInHierarchy();
    c.BindInterfacesTo<BuyableBuilding>().FromComponentInHierarchy();
    c.BindInterfacesTo<BuildingProductsView>().FromComponentInHierarchy();
    c.Bind<IFarmStackFacade>().FromComponentsInHierarchy();
    c.Bind<FarmProduceController>()
        .FromMethod([](engine::di::Container& r) {
            auto controller = std::make_shared<FarmProduceController>(r);
            // Nothing paid for is lost at quit: crude and products still on their way count.
            if (auto events = r.TryResolve<engine::AppEvents>())
                controller->SettleOnQuit(events->OnQuitRequested().Select([](engine::EQuitReason) { return 0; }));
            return controller;
        })
        .AsSingle();
    // Forwards to the concrete binding above instead of building again. A second construction here
    // would leave the ticked controller and the one that settles on quit as different objects.
    c.Bind<IFarmProduceController, engine::di::IInitializable, engine::di::ITickable, engine::rx::IDisposable>()
        .To<FarmProduceController>()
        .FromMethod([](engine::di::Container& r) { return r.Resolve<FarmProduceController>(); })
        .AsSingle();
}

}  // namespace game
