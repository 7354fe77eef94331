/*
 * Builds the main scene's interface objects and wires them to the container. BuildUiMain places
 * the screens, wallets and popups in the scene, and BindUiMain exposes the ones others depend on
 * by looking them up in the hierarchy, so building has to come before resolving. BindUiPlatform
 * then creates the controllers that join those views to the profile, the level flow and the ads
 * manager. Reward labels take another path: RegisterUiTemplates stores a factory under a name, and
 * the pool bound in BindUiMain asks for that same name.
 */
#include "game/bindings/UiBindings.h"
#include "game/bindings/UpgradeBindings.h"

#include "core/config/EScreen.h"
#include "core/config/GameplayConfig.h"
#include "core/config/PrefabConfig.h"
#include "core/config/SecondStarReward.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/di/PoolSettings.h"
#include "game/installers/HudInstaller.h"
#include "services/IAdsManager.h"
#include "ui/JoystickView.h"
#include "ui/effects/RewardBillboard.h"
#include "ui/effects/UiGetCoinEffect.h"
#include "ui/effects/UiGetRewardEffect.h"
#include "ui/hud/HudCurrencyController.h"
#include "ui/hud/HudCurrencyView.h"
#include "ui/hud/HudView.h"
#include "ui/hud/TripleGemsPopupView.h"
#include "ui/map/UiMapScreen.h"
#include "ui/navigator/UiNavigator.h"
#include "ui/screens/IUiScreen.h"
#include "ui/screens/UiLockedScreen.h"
#include "ui/shop/UiShopScreen.h"
#include "ui/store/UiOfferScreen.h"
#include "ui/store/UiPopupOfferScreen.h"
#include "ui/store/UiPurchaseResult.h"
#include "ui/tutorial/ITutorialHint.h"
#include "ui/widgets/NetButtonBase.h"
#include "ui/widgets/UiNetStatusController.h"

#include <string>
#include "engine/platform/DeviceInfo.h"
#include "ui/dev/DevHudViews.h"

namespace game {

namespace {

// Shared by the registration and the pool so that both use one key: an empty setting gives
// "RewardBillboard", a setting of "Label" gives "Label" to both.
std::string BillboardName(const PrefabConfig& prefab) {
    return prefab.RewardBillboardPrefab.empty() ? "RewardBillboard" : prefab.RewardBillboardPrefab;
}

}  // namespace

void RegisterUiTemplates(engine::PrefabRegistry& prefabs, const PrefabConfig& prefab) {
    const std::string name = BillboardName(prefab);
    if (!prefabs.Has(name))
        prefabs.Register(name, [](engine::Scene& scene) -> engine::GameObject& {
            // The object keeps this name even when the config registers the template under another
            // one.
            engine::GameObject& object = scene.CreateGameObject("RewardBillboard");
            object.AddComponent<RewardBillboard>();
            return object;
        });
}

void BindUiMain(engine::di::Container& c, const PrefabConfig& prefab) {
    // The pool finds its template by name, so pass the PrefabConfig that RegisterUiTemplates was
    // given.
    c.BindMemoryPool<RewardBillboard::Pool>(engine::di::PoolSettings{
        BillboardName(prefab), {}, 30, engine::di::EPoolGrowth::OneAtATime, "RewardBillboard"});
    c.Bind<IUiScreen>().FromComponentsInHierarchy();
    c.BindInterfacesTo<UiGetRewardEffect>().FromComponentInHierarchy();
    c.BindInterfacesTo<UiNavigator>().AsSingle();
    c.Bind<IHudCurrencyView>().FromComponentInHierarchy();
    c.Bind<ITripleGemsPopupView>().FromComponentInHierarchy();
    c.Bind<INetButton>().FromComponentsInHierarchy();
    // The tutorial's hint components (the main scene places none yet).
    c.Bind<ITutorialHint>().FromComponentsInHierarchy();
}

void BindUiPlatform(engine::di::Container& c) {
    c.BindInterfacesTo<HudCurrencyController>()
        .FromMethod([](engine::di::Container& r) {
            HudCurrencyController::Collaborators s;
            // A type that nobody bound arrives as null. A view that is bound but absent from the
            // scene throws DiError instead, so BuildUiMain must have placed the wallets and the
            // popup before this controller is created.
            s.view = r.TryResolve<IHudCurrencyView>();
            s.popup = r.TryResolve<ITripleGemsPopupView>();
            s.profile = r.TryResolve<GameProfile>();
            s.level = r.TryResolve<IGcLevel>();
            s.profileManager = r.TryResolve<IGameProfileManager>();
            s.ads = r.TryResolve<IAdsManager>();
            s.secondStarReward = r.TryResolve<SecondStarReward>();
            s.gameplay = r.TryResolve<GameplayConfig>();
            return std::make_shared<HudCurrencyController>(std::move(s));
        })
        .AsSingle();
    c.BindInterfacesTo<UiNetStatusController>()
        .FromMethod([](engine::di::Container& r) {
            // The button list is gathered once, when the single controller is created; a button
            // added later is not in it.
            return std::make_shared<UiNetStatusController>(r.TryResolve<IAdsManager>(), r.ResolveAll<INetButton>());
        })
        .AsSingle();
}

// The HUD root fades the on-screen joystick with the rest of the interface.
void BindHudJoystick(engine::Scene& scene) {
    // A scene lacking the joystick, the HUD root or either component is left unlinked without an
    // error: each null carries through to the final check.
    engine::GameObject* joystick = scene.Find("Joystick", true);
    engine::GameObject* hudRoot = scene.Find("HudRoot", true);
    auto* view = joystick ? joystick->GetComponent<JoystickView>() : nullptr;
    if (view) view->Build();  // the scene has not woken yet
    UIJoystickVisibilitySetter* fader = view ? view->Fader() : nullptr;
    auto* hud = hudRoot ? hudRoot->GetComponent<HudView>() : nullptr;
    if (hud && fader) hud->SetJoystick(fader);
}

void BuildUiMain(engine::Scene& scene, engine::UiLayer* ui, int islands) {
    engine::GameObject& screens = scene.CreateGameObject("Screens");
    engine::GameObject& locked = screens.CreateChild("UiLockedScreen");
    locked.AddComponent<UiLockedScreen>(ui).Configure(EScreen::Locked, false);
    scene.CreateGameObject("UiGetRewardEffect").AddComponent<UiGetRewardEffect>(ui);
    // The wallets, each with its own coin flight (a gem flight never waits for a coin flight).
    engine::GameObject& hud = scene.CreateGameObject("HudCurrency");
    UiGetCoinEffect::Settings soft;
    // Both effects are made before the wallets because HudCurrencyView takes them by reference on
    // either path below.
    auto& softEffect = hud.CreateChild("SoftCurrencyCoinEffect").AddComponent<UiGetCoinEffect>(ui, soft);
    UiGetCoinEffect::Settings hard;
    hard.sprite = UiGetCoinEffect::ESprite::Gem;
    // The seed is one higher than the coins', say 8 beside 7, so the two flights do not start from
    // the same random sequence.
    hard.seed = soft.seed + 1;
    auto& hardEffect = hud.CreateChild("HardCurrencyCoinEffect").AddComponent<UiGetCoinEffect>(ui, hard);
    // Laid out by its file; a bad file leaves the wallets drawn the old way, with a log line.
    if (!HudCurrencyView::Build(scene, ui, softEffect, hardEffect))
        hud.AddComponent<HudCurrencyView>(ui, softEffect, hardEffect);
    TripleGemsPopupView::Build(scene);
    HudInstaller::BuildViews(scene);
    // Finds both objects by name, so it has to follow whatever creates them; called too early, it
    // would leave the HUD without a fader and report nothing.
    BindHudJoystick(scene);
    BuildUpgradeMain(scene);
    // The world map and the skin shop.
    UiMapScreen::Build(scene, islands);
    UiShopScreen::Build(scene);
    // The developer HUD, hidden; only a development build with WithDevHud wakes it.
    DevHudView::Build(scene, engine::DeviceInfo{}.AppVersion);
    DevHudActivatorView::Build(scene);
    // The store, the pack offer popup and the purchase result notice.
    UiOfferScreen::Build(scene);
    UiPopupOfferScreen::Build(scene);
    scene.CreateGameObject("UiPurchaseResult").AddComponent<UiPurchaseResult>();
}

}  // namespace game
