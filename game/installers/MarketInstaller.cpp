/*
 * Sets up a market in two halves that must agree. Build puts the components on the building's
 * object and on child objects, placed from the loaded layout, and attaches this installer to the
 * root's context. InstallBindings then lets that context find those components in the hierarchy
 * and makes the two controllers itself. A component that Build stops adding leaves its hierarchy
 * binding with nothing to find. The piles and the heap carry contexts of their own, so their inner
 * parts are bound there and the market sees them through their facades.
 */
#include "game/installers/MarketInstaller.h"

#include "core/utils/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/ObjectContext.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/AppEvents.h"
#include "engine/render/MeshRenderer.h"
#include "farm/buildings/BuildingBase.h"
#include "farm/buildings/Zone.h"
#include "farm/layout/FarmMeshes.h"
#include "farm/market/MarketController.h"
#include "farm/market/MarketDemand.h"
#include "farm/market/MarketHeroController.h"
#include "farm/market/MarketLayout.h"
#include "farm/market/MarketQueue.h"
#include "farm/market/MarketView.h"
#include "farm/money/MoneyHeapFacade.h"
#include "farm/money/MoneyHeapView.h"
#include "farm/stacks/FarmStackFacade.h"
#include "farm/stacks/FarmStackView.h"
#include "game/installers/FarmStackInstaller.h"
#include "game/installers/MoneyHeapInstaller.h"

namespace game {

namespace {

// The position is local to the market's root, so the points move with the building. The returned
// reference belongs to the child object and is valid only while that object lives.
engine::Transform& Point(engine::GameObject& root, const char* name, glm::vec3 at) {
    engine::GameObject& object = root.CreateChild(name);
    object.GetTransform().SetLocalPosition(at);
    return object.GetTransform();
}

// A trigger that only buyers meet.
Zone& BuyerZone(engine::GameObject& root, const char* name, const MarketLayout::Box& box) {
    engine::GameObject& object = root.CreateChild(name);
    object.SetLayer(Layers::BuyerZone);
    object.GetTransform().SetLocalPosition(box.Center);
    // The object already stands at the box's centre, so the collider needs only the size.
    object.AddComponent<engine::BoxCollider>(box.Size).SetIsTrigger(true);
    return object.AddComponent<Zone>();
}

}  // namespace

void MarketInstaller::InstallBindings(engine::di::Container& c) {
    c.BindInterfacesTo<BuildingBase>().FromComponentInHierarchy();
    c.BindInterfacesTo<MarketQueue>().FromComponentInHierarchy();
    // A factory is used because the quit subscription needs a weak pointer, which can be taken
    // only once a shared_ptr owns the controller.
    c.BindInterfacesTo<MarketController>()
        .FromMethod([](engine::di::Container& r) {
            auto controller = std::make_shared<MarketController>(r);
            // The app events are optional: without them the controller is still made, but nothing
            // settles it on quit.
            if (auto events = r.TryResolve<engine::AppEvents>())
                controller->Own(events->OnQuitRequested().Subscribe(
                    [weak = std::weak_ptr<MarketController>(controller)](engine::EQuitReason) {
                        // The controller owns this subscription, so a strong capture would form a
                        // cycle and keep it alive for good. The lock also holds it through the
                        // call.
                        if (auto alive = weak.lock()) alive->SettleForQuit();
                    }));
            return controller;
        })
        .AsSingle();
    c.BindInterfacesTo<MarketHeroController>()
        .FromMethod([](engine::di::Container& r) {
            auto controller = std::make_shared<MarketHeroController>(r);
            if (auto events = r.TryResolve<engine::AppEvents>())
                controller->Own(events->OnQuitRequested().Subscribe(
                    [weak = std::weak_ptr<MarketHeroController>(controller)](engine::EQuitReason) {
                        if (auto alive = weak.lock()) alive->SettleForQuit();
                    }));
            return controller;
        })
        .AsSingle();
    c.BindInterfacesTo<MarketView>().FromComponentInHierarchy();
    c.BindInterfacesTo<MoneyHeapFacade>().FromComponentInHierarchy();
    // Plural, unlike the heap's binding above, because Build makes one facade for each pile in the
    // layout.
    c.BindInterfacesTo<FarmStackFacade>().FromComponentsInHierarchy();
}

void MarketInstaller::Build(engine::GameObject& root, Zone& zone) {
    const MarketLayout layout = MarketLayout::Load();
    root.AddComponent<engine::di::ObjectContext>().AddInstaller<MarketInstaller>();

    engine::MeshRenderer& counter =
        FarmMeshes::Box(root, "Counter", layout.Counter.Center, layout.Counter.Size, layout.CounterColor);
    // Shares the size of the drawn box, so what blocks and what is seen stay equal.
    counter.GetGameObject().AddComponent<engine::BoxCollider>(layout.Counter.Size);
    for (const MarketLayout::Pile& p : layout.Piles) {
        engine::GameObject& pile = root.CreateChild("Pile");
        pile.GetTransform().SetLocalPosition(p.Position);
        // Each pile gets its own context, which keeps one pile's stack bindings apart from the
        // next one's.
        pile.AddComponent<engine::di::ObjectContext>().AddInstaller<FarmStackInstaller>();
        pile.AddComponent<FarmStackView>().Configure({3, 2}, p.Type, {0.03f, 0, 0.03f}, glm::vec3(0), true);
        pile.AddComponent<FarmStackFacade>();
    }
    engine::GameObject& heap = root.CreateChild("MoneyHeap");
    heap.GetTransform().SetLocalPosition(layout.MoneyHeap);
    heap.AddComponent<engine::di::ObjectContext>().AddInstaller<MoneyHeapInstaller>();
    heap.AddComponent<MoneyHeapView>().Configure({1, 2});
    heap.AddComponent<MoneyHeapFacade>();
    root.AddComponent<MarketView>(&Point(root, "MoneySpawn", layout.MoneySpawn));

    MarketQueue::Setup setup;
    // Layout order becomes walking order: entries 0, 1, 2 land in buyerPath at 0, 1, 2. The
    // children share one name, so they are told apart by these references and not by lookup.
    for (std::size_t i = 0; i < layout.Path.size(); ++i)
        setup.buyerPath.push_back(engine::Ref<engine::Transform>(&Point(root, "PathPoint", layout.Path[i])));
    setup.spawnPoint = engine::Ref<engine::Transform>(&Point(root, "BuyerSpawn", layout.SpawnPoint));
    setup.marketPoint = engine::Ref<engine::Transform>(&Point(root, "MarketPoint", layout.MarketPoint));
    setup.zone = engine::Ref<Zone>(&BuyerZone(root, "MarketPointZone", layout.MarketPointZone));
    setup.leaveZone = engine::Ref<Zone>(&BuyerZone(root, "LeaveZone", layout.LeaveZone));
    // The setup is moved from here, so it must be complete before this line and not read after it.
    root.AddComponent<MarketQueue>(std::move(setup));
    // Takes the farmer's zone passed in by the caller, not one of the buyer zones made above.
    root.AddComponent<MarketDemand>(&zone.GetTransform());
}

}  // namespace game
