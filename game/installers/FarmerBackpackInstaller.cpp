/*
 * Equips the hero in two phases. Attach runs first: it adds the backpack and money loader to the
 * farmer avatar, records both in the avatar's view and registers this installer with the hero's
 * context. Later, when the context resolves the controller interface, the factory reads the
 * backpack back from that same view, so the view is the link between the phases.
 */
#include "game/installers/FarmerBackpackInstaller.h"

#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "engine/core/Application.h"
#include "engine/core/FrameStage.h"
#include "engine/core/GameObject.h"
#include "engine/core/HookHandle.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/ObjectContext.h"
#include "engine/platform/AppEvents.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "farm/backpack/FarmerBackpack.h"
#include "farm/backpack/FarmerBackpackController.h"
#include "farm/backpack/FarmerJointBackpack.h"
#include "farm/goods/IGoodsSpawner.h"
#include "hero/avatars/FarmerAvatarView.h"
#include "hero/facade/IFarmerBackpackController.h"

namespace game {

namespace {

// The true argument takes in inactive children, so the farmer is found even while another avatar
// is the one shown. Gives null when no view has the Farmer avatar.
FarmerAvatarView* FarmerView(engine::GameObject& hero) {
    for (auto* view : hero.GetComponentsInChildren<FarmerAvatarView>(true))
        if (view->Avatar() == EAvatar::Farmer) return view;
    return nullptr;
}

FarmerBackpackController::NextFrame NextFrame(engine::Application& app) {
    // Turns the Update stage hook into a one-shot call that can be cancelled by disposing the
    // result. The application is captured by reference and must outlive the returned function.
    return [&app](std::function<void()> action) {
        auto hook = std::make_shared<engine::HookHandle>();
        *hook = app.AddStageHook(engine::FrameStage::Update,
                                 [weak = std::weak_ptr<engine::HookHandle>(hook), action = std::move(action)] {
                                     // Unhooking before the action runs keeps it from running
                                     // again on the next update.
                                     if (auto h = weak.lock()) h->Remove();
                                     action();
                                 });
        return engine::rx::Disposable([hook] { hook->Remove(); });
    };
}

}  // namespace

void FarmerBackpackInstaller::Attach(engine::GameObject& hero) {
    FarmerAvatarView* view = FarmerView(hero);
    if (!view) {
        engine::Log::Error("Hero '{}' has no farmer avatar for the backpack", hero.Name());
        return;
    }
    engine::GameObject& farmer = view->GetGameObject();
    engine::GameObject& pivot = farmer.CreateChild("BackpackContent");
    pivot.GetTransform().SetLocalPosition({-0.15f, 0.85f, -0.5f});
    engine::GameObject& indicator = farmer.CreateChild("BackpackMax");
    indicator.AddComponent<engine::MeshRenderer>(
        std::make_shared<engine::Mesh>(engine::Mesh::Box(glm::vec3(0.12f, 0.12f, 0.12f))), nullptr);
    indicator.SetActive(false);
    auto& backpack =
        farmer.AddComponent<FarmerJointBackpack>(&pivot.GetTransform(), &indicator.GetTransform(), nullptr);
    // Without a child named "Money" the farmer's own transform serves as the money point.
    engine::Transform* moneyPoint = farmer.GetTransform().Find("Money");
    auto& moneyLoader = farmer.AddComponent<FarmerMoneyLoader>(moneyPoint ? moneyPoint : &farmer.GetTransform());
    view->SetFarmer(&backpack, &moneyLoader);
    if (auto* context = hero.GetComponent<engine::di::ObjectContext>())
        context->AddInstaller<FarmerBackpackInstaller>(hero);
}

void FarmerBackpackInstaller::InstallBindings(engine::di::Container& c) {
    // The factory captures the hero pointer rather than the installer, so it needs the hero, not
    // this object, to be alive at first resolve.
    engine::GameObject* hero = &_hero;
    c.Bind<IFarmerBackpackController>()
        .FromMethod([hero](engine::di::Container& r) {
            FarmerAvatarView* view = FarmerView(*hero);
            if (!view) throw engine::di::DiError("The hero has no farmer avatar");
            engine::Application& app = r.GetApplication() ? *r.GetApplication() : engine::Application::Require();
            auto controller = std::make_shared<FarmerBackpackController>(
                view->FarmerBackpack(), r.Resolve<GameProfile>(), r.Resolve<IGoodsSpawner>(),
                r.TryResolve<IGameProfileManager>(), NextFrame(app));
            controller->Initialize();
            if (auto events = r.TryResolve<engine::AppEvents>()) {
                // Flights are completed on the jointed backpack alone; with another kind the cast
                // gives null and the callback does nothing.
                auto* joint = dynamic_cast<FarmerJointBackpack*>(view->FarmerBackpack());
                controller->SettleOnQuit(events->OnQuitRequested().Select([](engine::EQuitReason) { return 0; }),
                                         [joint] {
                                             if (joint) joint->CompleteFlights();
                                         });
            }
            return controller;
        })
        .AsSingle();
}

}  // namespace game
