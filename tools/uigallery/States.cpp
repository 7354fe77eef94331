// The named states of the interface gallery, one setup each: fakes scripted into the moment, the
// real controllers over them, then frames on the fixed clock until the moment shows.

#include "core/config/AdsConfig.h"
#include "core/config/BoostsConfig.h"
#include "core/config/EAvatar.h"
#include "core/config/EBoost.h"
#include "core/config/EUpgrade.h"
#include "core/config/FeatureFlagsConfig.h"
#include "core/config/GameplayConfig.h"
#include "core/config/HeroConfig.h"
#include "core/config/PrefabConfig.h"
#include "core/config/RootConfig.h"
#include "core/config/SecondStarReward.h"
#include "core/config/TapticConfig.h"
#include "core/config/TrolleyConfig.h"
#include "core/controller/GameController.h"
#include "core/profile/GameProfile.h"
#include "core/profile/LevelProfile.h"
#include "core/upgrade/GcUpgrade.h"
#include "engine/core/Application.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/di/Installer.h"
#include "engine/di/PoolSettings.h"
#include "engine/di/ProjectContext.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/Renderer.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/RxFrameDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "farm/buildings/Buildings.h"
#include "game/bindings/UiBindings.h"
#include "sdk/core/Quorlane.h"
#include "sdk/core/QuorlaneEnvironment.h"
#include "services/IapDeliver.h"
#include "services/IapFacade.h"
#include "services/IapLocalStore.h"
#include "services/RemoteConfig.h"
#include "tests/support/fakes/FakeAdsManager.h"
#include "tests/support/fakes/FakeBoosterFacade.h"
#include "tests/support/fakes/FakeBoostsManager.h"
#include "tests/support/fakes/FakeGameController.h"
#include "tests/support/fakes/FakeGcLevel.h"
#include "tests/support/fakes/FakeGcUpgrade.h"
#include "tests/support/fakes/FakeHeroTrunk.h"
#include "tests/support/fakes/FakeIslandProxy.h"
#include "tests/support/fakes/FakePrivacyPolicyService.h"
#include "tests/support/fakes/FakeProfileManager.h"
#include "tests/support/fakes/FakeRemoteConfigManager.h"
#include "tests/support/fakes/FakeScenesManager.h"
#include "tests/support/fakes/FakeStarLevel.h"
#include "tests/support/fakes/FakeTrolleyBuilding.h"
#include "tools/uigallery/Gallery.h"
#include "ui/Veil.h"
#include "ui/dev/DevHudViews.h"
#include "ui/effects/RewardBillboard.h"
#include "ui/effects/UiGetRewardEffect.h"
#include "ui/hud/AdsTimerViews.h"
#include "ui/hud/HudAdsTimerController.h"
#include "ui/hud/HudBonusForUpgradeController.h"
#include "ui/hud/HudBonusForUpgradeView.h"
#include "ui/hud/HudBoostController.h"
#include "ui/hud/HudBoostView.h"
#include "ui/hud/HudController.h"
#include "ui/hud/HudCurrencyController.h"
#include "ui/hud/HudCurrencyView.h"
#include "ui/hud/HudLevelController.h"
#include "ui/hud/HudLevelProgressController.h"
#include "ui/hud/HudLevelProgressView.h"
#include "ui/hud/HudLevelView.h"
#include "ui/hud/HudTrunkController.h"
#include "ui/hud/HudTrunkView.h"
#include "ui/hud/HudView.h"
#include "ui/hud/TripleGemsPopupView.h"
#include "ui/map/MapIslandController.h"
#include "ui/map/MapIslandView.h"
#include "ui/map/UiMapScreen.h"
#include "ui/navigator/UiNavigator.h"
#include "ui/privacy/ConsentForm.h"
#include "ui/privacy/PrivacyUi.h"
#include "ui/privacy/PrivacyWindow.h"
#include "ui/screens/IUiScreen.h"
#include "ui/screens/ProgressResetController.h"
#include "ui/screens/ResetPopup.h"
#include "ui/screens/UiBoostController.h"
#include "ui/screens/UiBoostScreen.h"
#include "ui/screens/UiNoInternetController.h"
#include "ui/screens/UiNoInternetScreen.h"
#include "ui/screens/UiRateUsController.h"
#include "ui/screens/UiRateUsScreen.h"
#include "ui/screens/UiScreen.h"
#include "ui/screens/UiSettingsBase.h"
#include "ui/screens/UiSettingsController.h"
#include "ui/screens/UiTrolleyContorller.h"
#include "ui/screens/UiUpgradeController.h"
#include "ui/screens/UiUpgradeInstaller.h"
#include "ui/screens/UiUpgradeScreen.h"
#include "ui/shop/UiShopController.h"
#include "ui/shop/UiShopScreen.h"
#include "ui/shop/UiShopSkinsCollector.h"
#include "ui/shop/UiSkinView.h"
#include "ui/store/UiOfferScreen.h"
#include "ui/store/UiOfferShopController.h"
#include "ui/store/UiPopupOfferController.h"
#include "ui/store/UiPopupOfferScreen.h"
#include "ui/widgets/NetButtonBase.h"
#include "ui/widgets/UiNetStatusController.h"

#include <memory>

namespace uigallery {

namespace {

using namespace game;
using game::testing::FakeAdsManager;
using game::testing::FakeBoosterFacade;
using game::testing::FakeBoosterSpawner;
using game::testing::FakeBoostsManager;
using game::testing::FakeGameController;
using game::testing::FakeGcUpgrade;
using game::testing::FakeHeroTrunk;
using game::testing::FakeProfileManager;
using game::testing::FakeStarLevel;

// Wraps a scene component in a shared_ptr that owns nothing: the aliasing constructor pairs an
// empty owner with the object's address, so the pointer is not null but its release deletes
// nothing. Controllers that ask for shared views can then take components the scene owns. A copy
// does not prolong the component's life; this holds because the stage disposes controllers and
// drops kept objects before the application and its scene go.
template <typename T>
std::shared_ptr<T> NonOwning(T& object) {
    return std::shared_ptr<T>(std::shared_ptr<void>(), &object);
}

// The collaborators every state shares: a profile on island 2 of world 1 with some money, the
// level flow, the ads manager, the upgrades, the trunk and the boosts as a state scripts them, and
// the real navigator over the main scene's screens.
struct World {
    // Members are initialised in the order they are declared, and later ones read earlier ones:
    // the profile comes out of this manager, and the buildings take the level. Moving a dependent
    // member up would hand it an empty pointer.
    std::shared_ptr<FakeProfileManager> profiles = std::make_shared<FakeProfileManager>();
    std::shared_ptr<GameProfile> profile = profiles->profile;
    std::shared_ptr<FakeStarLevel> level = std::make_shared<FakeStarLevel>();
    std::shared_ptr<FakeAdsManager> ads = std::make_shared<FakeAdsManager>();
    std::shared_ptr<FakeGcUpgrade> upgrades = std::make_shared<FakeGcUpgrade>();
    std::shared_ptr<FakeHeroTrunk> trunk = std::make_shared<FakeHeroTrunk>();
    std::shared_ptr<FakeBoostsManager> boosts = std::make_shared<FakeBoostsManager>();
    std::shared_ptr<FakeGameController> wallet = std::make_shared<FakeGameController>();
    std::shared_ptr<Buildings> buildings = std::make_shared<Buildings>(level);
    // Stays null until MakeWorld fills it, since it needs the stage's screens as well as the
    // buildings.
    std::shared_ptr<UiNavigator> navigator;
};

// Brings a controller to life for the rest of the stage. It is kept before Initialize runs, so
// callbacks it registers never outlive it, and is listed for disposal only once Initialize has
// returned. Disposal runs in reverse, so what was started last lets go first, while the
// collaborators it was started over are still working. The returned reference stays good until the
// stage closes.
template <typename T>
T& Started(Stage& stage, std::shared_ptr<T> controller) {
    stage.Keep(controller);
    controller->Initialize();
    stage.DisposeAtEnd(controller);
    return *controller;
}

// Starts a controller and also ticks it after every frame, for those that count time or animate by
// themselves. Ticks run in the order the controllers were registered, the first one after the next
// frame.
template <typename T>
T& Ticked(Stage& stage, std::shared_ptr<T> controller) {
    T& started = Started(stage, std::move(controller));
    // The capture refers to the controller itself, not to this function's local name, so it stays
    // valid after the return. The stage keeps the controller and clears its ticks before letting
    // go of it.
    stage.EveryFrame([&started] { started.Tick(); });
    return started;
}

// Collects the components of a type under all roots, inactive objects included, because screens
// and buttons are mostly hidden at this point. It is a snapshot: objects built later are missing
// from it, and the pointers own nothing.
template <typename T>
std::vector<std::shared_ptr<T>> AllOf(Stage& stage) {
    std::vector<std::shared_ptr<T>> found;
    for (engine::GameObject* root : stage.Scene().RootGameObjects())
        for (T* item : root->GetComponentsInChildren<T>(true)) found.push_back(NonOwning(*item));
    return found;
}

// Every main-scene setup begins here, before it starts a controller of its own. The values are
// defaults that a state overrides afterwards. What is changed before PlayHud is already there when
// the HUD's controllers start; what is changed after it reaches them as an event or a change.
World& MakeWorld(Stage& stage) {
    auto world = stage.Keep(std::make_shared<World>());
    GameProfile& profile = *world->profile;
    // Nine entries let island numbers 1 to 8 index the list directly, with entry 0 as filler.
    // Entries 0, 1 and 2 are built with true, 3 to 8 with false.
    for (int i = 0; i < 9; ++i) profile.Levels.push_back(std::make_shared<LevelProfile>(i <= 2));
    profile.LevelNumber.SetValue(2);
    profile.MaxLevelReached.SetValue(2);
    profile.WorldNumber.SetValue(1);
    profile.SoftCurrency.SetValue(1250);
    profile.HardCurrency.SetValue(35);
    // This replaces the property object itself, so it has to happen before a controller subscribes
    // to it.
    profile.Offer->NoAdsProduct = std::make_shared<engine::rx::ReactiveProperty<bool>>(false);
    world->ads->loaded.SetValue(true);
    // With 14 in the trunk and room for 40, the default trunk is about a third full; TrunkFull
    // later raises the first number to the second.
    world->upgrades->trunkSize = 40;
    world->trunk->resource.SetValue(14);
    world->level->progress = 0.35f;
    world->level->stars = 0;
    // Every screen hears the real navigator; it hides them all until a building or a controller
    // asks for one.
    Started(stage, world->buildings);
    // The navigator takes its screens from the scene as it stands now. A screen built afterwards,
    // such as the one in WorldMap, is not on its list and has to be shown directly.
    world->navigator = std::make_shared<UiNavigator>(AllOf<IUiScreen>(stage), world->buildings, world->wallet);
    // The screens get the navigator before it is initialised, so they already know it when it
    // first hides them.
    for (auto& screen : AllOf<UiScreen>(stage)) screen->Construct(world->navigator);
    Started(stage, world->navigator);
    return *world;
}

// A rewarded ad ready for every placement.
void AdsEverywhere(World& world) {
    // Walks the enum's name table, so a placement added to the enum is covered without a change
    // here.
    for (const auto& entry : engine::EnumNames<EAdsPlacement>::Entries) world.ads->available.insert(entry.value);
}

// Every ad-aware button hears whether an ad is loaded, as in the platform scene.
void NetStatus(Stage& stage, World& world) {
    // The buttons are gathered at this call, so they have to exist in the scene by now.
    Started(stage, std::make_shared<UiNetStatusController>(world.ads, AllOf<INetButton>(stage)));
}

// Starts the coin and gem counters over the scene's views. The controller takes frame time, so it
// is ticked, and it shares the gem popup view with the level controller that PlayHud starts.
HudCurrencyController& Wallets(Stage& stage, World& world) {
    HudCurrencyController::Collaborators c;
    c.view = NonOwning<IHudCurrencyView>(stage.Find<HudCurrencyView>());
    c.popup = NonOwning<ITripleGemsPopupView>(stage.Find<TripleGemsPopupView>());
    c.profile = world.profile;
    c.level = world.level;
    c.profileManager = world.profiles;
    c.ads = world.ads;
    c.secondStarReward = stage.Config().SecondStarReward;
    c.gameplay = stage.Config().Gameplay;
    c.deltaTime = stage.DeltaTime();
    return Ticked(stage, std::make_shared<HudCurrencyController>(std::move(c)));
}

// Starts the settings over one of the scene's two layouts and returns that view, so the caller can
// pass it to PlayHud. The casts give both branches of the choice the common base type, which the
// conditional operator needs.
UiSettingsBase& Settings(Stage& stage, World& world, bool withIap) {
    UiSettingsBase& view = withIap ? static_cast<UiSettingsBase&>(stage.Find<UiSettingsV16>())
                                   : static_cast<UiSettingsBase&>(stage.Find<UiSettingsV15>());
    UiSettingsController::Collaborators c;
    c.view = NonOwning<IUiSettings>(view);
    c.tapticConfig = stage.Config().Taptic;
    c.profile = world.profile;
    c.links = stage.Config().Links;
    c.ads = world.ads;
    c.resolveConsent = false;
    // The consent form is reported as available, while the three callbacks that would open
    // something are empty, so nothing leaves the gallery.
    c.privacy.isConsentFormAvailable = [] { return true; };
    c.privacy.showUpdateConsentForm = [] {};
    c.privacy.showPrivacyPolicy = [] {};
    c.privacy.showTermsOfUse = [] {};
    // A made-up device keeps the model and system of the machine that runs the gallery out of the
    // settings, so pictures from different machines can be compared.
    c.device = [] {
        engine::DeviceInfo device;
        device.ModelName = "Gallery PC";
        device.OsVersion = "Linux";
        return device;
    };
    Started(stage, std::make_shared<UiSettingsController>(std::move(c)));
    return view;
}

// The HUD in play, every controller of the main, platform and island scenes that draws on it.
struct Hud {
    // Plain pointers into things owned elsewhere: the view belongs to the scene, the two
    // controllers are kept by the stage. A setup may hold this struct as long as the stage lives.
    HudView* root = nullptr;
    HudCurrencyController* wallets = nullptr;
    HudBonusForUpgradeController* bonus = nullptr;
};

// Starts the HUD's controllers over a world that MakeWorld has filled. Settings are optional: a
// state that opens them has to create them first and pass them in, because the HUD controller
// receives the view at construction. Only controllers that take frame time are ticked; the others
// react to the world's properties and commands.
Hud PlayHud(Stage& stage, World& world, IUiSettings* settings = nullptr) {
    Hud hud;
    // Comes first, so the ad-aware buttons know whether an ad is loaded before the controllers
    // behind them start.
    NetStatus(stage, world);
    hud.wallets = &Wallets(stage, world);
    hud.root = &stage.Find<HudView>();
    Started(stage,
            std::make_shared<HudController>(NonOwning<IHudView>(*hud.root), settings ? NonOwning(*settings) : nullptr));
    Started(stage, std::make_shared<HudLevelProgressController>(
                       NonOwning<IHudLevelProgressView>(stage.Find<HudLevelProgressView>()), world.level));
    HudTrunkController::Collaborators trunk;
    trunk.view = NonOwning<IHudTrunkView>(stage.Find<HudTrunkView>());
    trunk.hero = world.trunk;
    trunk.upgrades = world.upgrades;
    trunk.profile = world.profile;
    trunk.boosts = world.boosts;
    trunk.navigator = world.navigator;
    Started(stage, std::make_shared<HudTrunkController>(std::move(trunk)));
    HudLevelController::Collaborators level;
    level.view = NonOwning<IHudLevelView>(stage.Find<HudLevelView>());
    level.level = world.level;
    level.navigator = world.navigator;
    // The same popup component that the wallet controller drives, so the two controllers see one
    // popup state.
    level.popup = NonOwning<ITripleGemsPopupView>(stage.Find<TripleGemsPopupView>());
    level.timings = stage.Config().Timings;
    level.deltaTime = stage.DeltaTime();
    Ticked(stage, std::make_shared<HudLevelController>(std::move(level)));
    HudBonusForUpgradeController::Collaborators bonus;
    bonus.view = NonOwning<IHudBonusForUpgradeView>(stage.Find<HudBonusForUpgradeView>());
    bonus.profile = world.profile;
    bonus.upgrades = world.upgrades;
    bonus.profileManager = world.profiles;
    bonus.ads = world.ads;
    bonus.currencyView = NonOwning<IHudCurrencyView>(stage.Find<HudCurrencyView>());
    bonus.uiConfig = stage.Config().Ui;
    bonus.navigator = world.navigator;
    // A constant factor of one keeps the offered bonus at its plain value.
    bonus.rewardMultiplier = [] { return 1.0f; };
    bonus.deltaTime = stage.DeltaTime();
    // The address is kept so that BonusOffer can poll the controller's state.
    hud.bonus = &Ticked(stage, std::make_shared<HudBonusForUpgradeController>(std::move(bonus)));
    auto& timer = stage.Find<HudAdsTimerView>();
    // The view learns the threshold from which it shows before its controller starts to feed it
    // seconds. The controller gets the same ads config, so both work from one number.
    timer.SetSecondsToShow(stage.Config().Ads->SecondsToShowAdsTimer);
    Started(stage, std::make_shared<HudAdsTimerController>(NonOwning<IHudAdsTimerView>(timer), world.ads,
                                                           stage.Config().Ads, world.profile));
    return hud;
}

// --- The wallets, the star rewards and the veil

void WalletsState(Stage& stage) {
    World& world = MakeWorld(stage);
    PlayHud(stage, world);
    // Thirty frames let the interface settle; nothing is scripted after the start, so the counters
    // show the defaults of 1250 coins and 35 gems.
    stage.Run(0.5);
}

// The second star's thirteen coins on their way to the coin counter.
void CoinsInFlight(Stage& stage) {
    World& world = MakeWorld(stage);
    PlayHud(stage, world);
    stage.Run(0.2);
    // The fake holds the stars earned before the new one: with 1 here, the star received next is
    // the second, the one that pays coins. The short run before it lets the HUD settle, so the
    // flight starts from a drawn counter.
    world.level->stars = 1;
    world.level->ReceiveStar();
    // Stops after 48 frames, while coins are still under way; a longer run would show them
    // arrived.
    stage.Run(0.8);
}

// The star received is the third, since two are set beforehand. Both ad signals have to agree with
// the flag: the placement must be available and an ad must be loaded.
void GemPopup(Stage& stage, bool withAd) {
    World& world = MakeWorld(stage);
    if (withAd) world.ads->available.insert(EAdsPlacement::TripleGem);
    // MakeWorld leaves an ad loaded, so the variant without one has to switch it off explicitly,
    // and before PlayHud, so that the buttons start in the right look.
    world.ads->loaded.SetValue(withAd);
    world.level->stars = 2;
    PlayHud(stage, world);
    stage.Run(0.2);
    world.level->ReceiveStar();
    // A second of the countdown gone.
    stage.Run(1.0);
}

// The reward labels' pool as the main scene binds it, over the game's registered template.
struct LabelPoolInstaller final : engine::di::Installer {
    // Takes the template name by value and keeps it, since it is read later, when the context
    // installs its bindings in Build.
    explicit LabelPoolInstaller(std::string name) : templateName(std::move(name)) {}
    void InstallBindings(engine::di::Container& c) override {
        c.BindMemoryPool<RewardBillboard::Pool>(
            engine::di::PoolSettings{templateName, {}, 30, engine::di::EPoolGrowth::OneAtATime, "RewardBillboard"});
    }
    std::string templateName;
};

// A sale at the unload building: "+N$" labels rise from the hay as it is paid for.
void RewardLabels(Stage& stage) {
    World& world = MakeWorld(stage);
    PlayHud(stage, world);
    const PrefabConfig& prefab = *stage.Config().Prefab;
    // The pool refers to its template by name, so the templates are registered before the context
    // that binds the pool is built.
    RegisterUiTemplates(stage.App().Prefabs(), prefab);
    // The pool's labels live in a scene of their own, as the project context's do.
    engine::Scene& labels = stage.App().Scenes().CreateScene("Labels");
    // The context owns the container and with it the pool, so the stage keeps it while labels are
    // in the air.
    auto context = stage.Keep(std::make_shared<engine::di::ProjectContext>(&stage.App(), &labels));
    // A config without a prefab name falls back to the template registered as RewardBillboard.
    context->AddInstaller<LabelPoolInstaller>(prefab.RewardBillboardPrefab.empty() ? "RewardBillboard"
                                                                                   : prefab.RewardBillboardPrefab);
    context->Build();
    auto& effect = stage.Find<UiGetRewardEffect>();
    // The effect gets its pool by hand here, and has to have it before the first label is asked
    // for.
    effect.Construct(context->GetContainer().Resolve<RewardBillboard::Pool>());
    engine::Camera& camera = stage.Renderer().MainCamera();
    // The camera stands 11 up and 9 back and looks at the origin, so the labels placed around it
    // land in the picture.
    camera.SetPosition({0.0f, 11.0f, -9.0f});
    camera.LookAt({0.0f, 0.0f, 0.0f});
    // Spread apart so each reads (in play they rise one after another from the same building).
    const int values[] = {12, 8, 15, 20};
    for (int i = 0; i < 4; ++i) {
        // Positions for i = 0 to 3 are x = -2.1, -0.7, 0.7 and 2.1, with z switching between 0 and
        // 1.2, so neighbours are apart in both directions.
        effect.TweenBillboard(values[i],
                              {-2.1f + 1.4f * static_cast<float>(i), 0.5f, 1.2f * static_cast<float>(i % 2)});
        // Each label starts 9 frames after the one before. With the final 0.2 s, the first is 0.8
        // s old in the picture and the last 0.35 s, which shows four stages of the rise.
        stage.Run(0.15);
    }
    stage.Run(0.2);
}

void VeilAt40(Stage& stage) {
    World& world = MakeWorld(stage);
    PlayHud(stage, world);
    auto scenes = stage.Keep(std::make_shared<game::testing::FakeScenesManager>());
    // The veil gets its source of progress before it closes. The stage has already asked it to
    // unveil, so DoVeil brings it back over the HUD.
    stage.Veil().SetScenesManager(scenes);
    stage.Veil().DoVeil({});
    // Progress is set once the veil is closing, so it moves to 40 percent as during a load; 24
    // frames follow for it to catch up.
    scenes->progress.SetValue(0.4f);
    stage.Run(0.4);
}

// --- The HUD for play and its popups

void HudInPlay(Stage& stage) {
    World& world = MakeWorld(stage);
    // Set before PlayHud, so the star and the bar are simply there at the start and no reward
    // plays, unlike in CoinsInFlight.
    world.level->stars = 1;
    world.level->progress = 0.55f;
    PlayHud(stage, world);
    stage.Run(0.5);
}

void TrunkFull(Stage& stage) {
    World& world = MakeWorld(stage);
    PlayHud(stage, world);
    stage.Run(0.3);
    // Filled up to the size the upgrades report, 40, instead of a number of its own, so the state
    // stays full if the default size changes. It comes after the start, so the HUD sees the trunk
    // become full, and only 9 frames pass to catch the reaction early.
    world.trunk->resource.SetValue(world.upgrades->trunkSize);
    stage.Run(0.15);
}

void EndlessTrunk(Stage& stage) {
    World& world = MakeWorld(stage);
    // The boost has to be both active and listed as endless, and both before PlayHud, so the trunk
    // display starts out endless.
    world.boosts->states[EBoost::EndlessTrunk].SetValue(true);
    world.boosts->endless.insert(EBoost::EndlessTrunk);
    PlayHud(stage, world);
    stage.Run(0.5);
}

// The first star of an island: the "next island" banner plays.
void NextLevelBanner(Stage& stage) {
    World& world = MakeWorld(stage);
    world.level->progress = 0.3f;
    PlayHud(stage, world);
    stage.Run(0.3);
    // MakeWorld leaves the star count at 0, so this is the first star. One second later the banner
    // is in view.
    world.level->ReceiveStar();
    stage.Run(1.0);
}

// A three-star island: the next-island button, or on a world's last island the reset notice.
void ThreeStars(Stage& stage, bool final) {
    World& world = MakeWorld(stage);
    // The three stars are set before the HUD starts, so the button or notice is the level
    // display's starting state and no star reward runs in front of it.
    world.level->stars = 3;
    world.level->final = final;
    world.level->progress = 0.9f;
    PlayHud(stage, world);
    stage.Run(0.6);
}

// The reset button of a world's last island: the first of the reset popup's three questions, or
// after two presses of Yes the last.
void ResetPopupState(Stage& stage, int confirmed) {
    World& world = MakeWorld(stage);
    world.level->stars = 3;
    world.level->final = true;
    world.level->progress = 0.9f;
    // One component plays two parts: the controller gets it as a screen to open and as the popup
    // to fill, through two pointers to the same object.
    auto& popup = stage.Find<ResetPopup>();
    Started(stage, std::make_shared<ProgressResetController>(world.navigator, nullptr, NonOwning<IUiScreen>(popup),
                                                             NonOwning<IResetPopup>(popup), world.level));
    PlayHud(stage, world);
    stage.Run(0.3);
    // The popup is opened through the HUD's own button, so the level controller and the navigator
    // both take part. The 0.3 s before it lets that button appear.
    Stage::Press(*stage.Find<HudLevelView>().GetParts().resetButton);
    stage.Run(0.3);
    // With 0 the first question stays; with 2 the popup has moved on to the third. The 18 frames
    // after each press let the next question show before it is answered.
    for (int i = 0; i < confirmed; ++i) {
        Stage::Press(*popup.GetParts().confirm);
        stage.Run(0.3);
    }
    stage.Run(0.2);
}

// Coins short of the two cheapest saw upgrades, a rewarded ad ready: the bonus offer shows.
void BonusOffer(Stage& stage) {
    World& world = MakeWorld(stage);
    world.profile->SoftCurrency.SetValue(120);
    // With 120 coins none of the three prices, 300, 450 and 1250, can be paid.
    world.upgrades->nextPrices = {
        {EUpgrade::SawCount, 300}, {EUpgrade::ProngsCount, 450}, {EUpgrade::RotationSpeed, 1250}};
    // The profile gets a level property for each priced upgrade before a controller looks one up.
    for (EUpgrade type : {EUpgrade::SawCount, EUpgrade::ProngsCount, EUpgrade::RotationSpeed})
        world.profile->Upgrades[type] = std::make_shared<engine::rx::ReactiveProperty<int>>(1);
    world.ads->available.insert(EAdsPlacement::BonusForUpgrade);
    Hud hud = PlayHud(stage, world);
    // Long frames cover the wait up to half a second before the offer is due, then 1/60 s frames
    // catch the moment it appears. For a delay of 10 s that is 29 frames instead of 570. A delay
    // under half a second skips nothing.
    stage.Skip(stage.Config().Ui->BonusForUpgradeShowDelay - 0.5);
    // After 120 frames without the offer the setup throws, so a change in the conditions is
    // reported instead of being shot as a plain HUD.
    if (!stage.RunUntil([&] { return hud.bonus->State() == HudBonusForUpgradeController::EState::Offer; }, 2.0))
        throw std::runtime_error("the bonus offer never showed");
    stage.Run(1.0);
}

// The interstitial due in a few seconds: the countdown shows.
void AdCountdown(Stage& stage) {
    World& world = MakeWorld(stage);
    PlayHud(stage, world);
    stage.Run(0.2);
    // Sixty percent of the threshold is safely inside the range where the timer shows, whatever
    // the config says: a threshold of 5 s gives 3 s. It is set after the start, so the timer is
    // seen to appear.
    world.ads->seconds.SetValue(stage.Config().Ads->SecondsToShowAdsTimer * 0.6f);
    stage.Run(0.3);
}

void SettingsOpen(Stage& stage, bool withIap) {
    World& world = MakeWorld(stage);
    // The settings come before PlayHud, which hands the view to the HUD controller; without it the
    // settings button would have nothing to open.
    UiSettingsBase& settings = Settings(stage, world, withIap);
    Hud hud = PlayHud(stage, world, &settings);
    stage.Run(0.2);
    Stage::Press(*hud.root->GetParts().settingsButton);
    // The 36 frames let the panel finish opening before the picture is taken.
    stage.Run(0.6);
}

// Brings the no-connection popup up and returns its screen, so a caller can press its button. The
// caller makes the world first; the HUD is started here.
UiNoInternetScreen& NoConnection(Stage& stage, World& world) {
    auto& screen = stage.Find<UiNoInternetScreen>();
    // One property feeds both the stream and the query below, so they cannot disagree. Nothing
    // sets it to true, so the stage stays offline to the end.
    auto online = stage.Keep(std::make_shared<engine::rx::ReactiveProperty<bool>>(false));
    UiNoInternetController::Collaborators c;
    c.navigator = world.navigator;
    c.screen = NonOwning<IUiScreen>(screen);
    c.popup = NonOwning<IUiNoInternetScreen>(screen);
    c.level = world.level;
    c.timings = stage.Config().Timings;
    c.networkStatus = online->AsObservable();
    c.isOnline = [online] { return online->Value(); };
    // Unscaled time keeps the popup's waiting independent of the game's time scale.
    c.deltaTime = stage.UnscaledDeltaTime();
    Ticked(stage, std::make_shared<UiNoInternetController>(std::move(c)));
    PlayHud(stage, world);
    // Offline at the island's load: the popup opens after the follow delay.
    world.level->Arrive(0, false, 0.2f);
    // The same two-step wait as in BonusOffer: long frames to half a second before the delay ends,
    // then single frames until the navigator reports the popup, for at most 2 s.
    stage.Skip(stage.Config().Timings->NoInternetAutoReconnectDelay - 0.5);
    if (!stage.RunUntil([&] { return world.navigator->Screen().Value() == EScreen::NoInternet; }, 2.0))
        throw std::runtime_error("the no-connection popup never opened");
    return screen;
}

void NoConnectionButton(Stage& stage) {
    World& world = MakeWorld(stage);
    NoConnection(stage, world);
    stage.Run(0.5);
}

void NoConnectionConnecting(Stage& stage) {
    World& world = MakeWorld(stage);
    UiNoInternetScreen& screen = NoConnection(stage, world);
    stage.Run(0.3);
    // The connection never returns, so the press leaves the popup in its connecting look, which is
    // caught 24 frames later.
    Stage::Press(*screen.GetParts().reconnect);
    stage.Run(0.4);
}

// The first unload from the configured island on asks for a rating.
void RateUs(Stage& stage) {
    World& world = MakeWorld(stage);
    auto& screen = stage.Find<UiRateUsScreen>();
    // A command has no memory: it reaches those subscribed when it is executed. So it is fired
    // further down, after the controller has started.
    auto uploadEnd = stage.Keep(std::make_shared<engine::rx::ReactiveCommand<engine::rx::Unit>>());
    UiRateUsController::Collaborators c;
    c.navigator = world.navigator;
    c.screen = NonOwning<IUiScreen>(screen);
    c.popup = NonOwning<IUiRateUsScreen>(screen);
    c.profile = world.profile;
    // The start level is set to 2, the island MakeWorld puts the profile on, so the condition
    // holds whatever the shipped config asks for.
    c.config = [] {
        RateUsConfig config;
        config.startLevel = 2;
        return config;
    };
    c.uploadEnd = uploadEnd->AsObservable();
    Started(stage, std::make_shared<UiRateUsController>(std::move(c)));
    PlayHud(stage, world);
    stage.Run(0.2);
    uploadEnd->Execute();
    stage.Run(0.6);
}

// --- Upgrades, boosts and the trolley

// The remote record as the designers' defaults leave it, with the boost mode a state picks.
std::shared_ptr<game::testing::FakeRemoteConfigManager> Remote(Stage& stage, EBoostMode mode) {
    // Each call makes its own fake, so a mode chosen for one controller does not reach another.
    // The stage keeps it, which allows callers to take just the config from it.
    auto remote = stage.Keep(std::make_shared<game::testing::FakeRemoteConfigManager>());
    remote->config->BoosteSystemMode = mode;
    return remote;
}

FeatureFlagsConfig Flags(Stage& stage) {
    // Works on a copy: the loaded config is shared and const, and only the caller's flags get the
    // booster system switched on.
    FeatureFlagsConfig flags = *stage.Config().FeatureFlags;
    flags.WithBoosterSystem = true;
    return flags;
}

// The booster pick-up entered on an island: free on the mode's first spawn island, else for gems
// (here fewer than the price, so the price shows the short colour).
void BoosterPopup(Stage& stage, bool free) {
    World& world = MakeWorld(stage);
    // The free case is island 1 with 35 gems, the paid one island 5 with 4 gems. Both values are
    // set before the HUD starts, so its gem counter agrees with the popup.
    world.profile->LevelNumber.SetValue(free ? 1 : 5);
    world.profile->HardCurrency.SetValue(free ? 35 : 4);
    world.ads->available.insert(EAdsPlacement::Boost);
    PlayHud(stage, world);
    auto booster = stage.Keep(std::make_shared<FakeBoosterFacade>());
    booster->type = EBoost::GatherArea;
    auto spawner = stage.Keep(std::make_shared<FakeBoosterSpawner>());
    // The spawner holds a raw pointer, so the booster has to be kept by the stage as well.
    spawner->booster = booster.get();
    UiBoostController::Deps d;
    d.spawner = spawner;
    d.boostsManager = world.boosts;
    d.boostsConfig = *stage.Config().Boosts;
    d.remoteConfig = Remote(stage, EBoostMode::None)->config;
    d.profileManager = world.profiles;
    d.gameController = world.wallet;
    d.navigator = world.navigator;
    d.featureFlags = Flags(stage);
    d.screen = NonOwning<IUiBoostScreen>(stage.Find<UiBoostScreen>());
    d.ads = world.ads;
    Started(stage, std::make_shared<UiBoostController>(std::move(d)));
    stage.Run(0.2);
    // Entering is what opens the popup, so it comes after the controller has subscribed and the
    // HUD has been drawn.
    booster->Enter();
    stage.Run(0.6);
}

// The island's trolley station entered for the first time on the island, from the paid level on.
void TrolleyPopup(Stage& stage) {
    World& world = MakeWorld(stage);
    // Island 5 lies in the range where the trolley has a price, and the rewarded ad gives the
    // popup its other way to pay.
    world.profile->LevelNumber.SetValue(5);
    world.ads->available.insert(EAdsPlacement::Trolley);
    PlayHud(stage, world);
    auto station = stage.Keep(std::make_shared<game::testing::FakeTrolleyBuilding>());
    auto island = stage.Keep(std::make_shared<game::testing::FakeIslandProxy>());
    // A raw pointer again; the stage keeps the station alive next to the island that points to it.
    island->trolley = station.get();
    UiTrolleyContorller::Deps d;
    d.gcLevel = world.level;
    d.islandProxy = island;
    d.trolleyConfig = *stage.Config().Trolley;
    d.profileManager = world.profiles;
    d.gameController = world.wallet;
    d.navigator = world.navigator;
    d.featureFlags = Flags(stage);
    d.screen = NonOwning<IUiTrolleyScreen>(stage.Find<UiTrolleyScreen>());
    d.ads = world.ads;
    Started(stage, std::make_shared<UiTrolleyContorller>(std::move(d)));
    // The order of a real arrival: the island finishes loading, 12 frames pass, then the player
    // steps onto the station. The controller is started before both, so it hears each of them.
    world.level->loadingComplete.Execute();
    stage.Run(0.2);
    station->interact.Execute(true);
    stage.Run(0.6);
}

// One boost running with its timer, another's pick-up gone unused: its ad button shows.
void HudBoostItems(Stage& stage) {
    World& world = MakeWorld(stage);
    // Below the island from which every item always shows: only the two in play.
    world.profile->LevelNumber.SetValue(2);
    AdsEverywhere(world);
    // Gives each configured boost an entry, switched off and with no time left, before the
    // controller subscribes. The changes below then act on these same properties.
    for (const BoostData& data : stage.Config().Boosts->Boosters) {
        world.boosts->states[data.Type].SetValue(false);
        world.boosts->timers[data.Type].SetValue(0.0f);
    }
    PlayHud(stage, world);
    auto spawner = stage.Keep(std::make_shared<FakeBoosterSpawner>());
    HudBoostController::Deps d;
    d.view = NonOwning<IHudBoostView>(stage.Find<HudBoostView>());
    d.boostsConfig = *stage.Config().Boosts;
    d.profile = world.profile;
    d.ads = world.ads;
    d.boosts = world.boosts;
    d.spawner = spawner;
    d.level = world.level;
    d.featureFlags = Flags(stage);
    d.remoteConfig = Remote(stage, EBoostMode::None)->config;
    Started(stage, std::make_shared<HudBoostController>(std::move(d)));
    stage.Run(0.2);
    // The running boost is switched on after the controller started, with 75 s on its timer, so
    // its item appears through the normal change.
    world.boosts->states[EBoost::BladeSize].SetValue(true);
    world.boosts->timers[EBoost::BladeSize].SetValue(75.0f);
    // Reports that a pick-up went away unused, which makes the second item appear with its ad
    // button. It needs the ads made available above.
    spawner->despawn.Execute(EBoost::GatherArea);
    stage.Run(0.5);
}

// The upgrade building's services: the real upgrade service over the shipped tables, and a
// context the rows take their controllers from, as the island scene's does.
struct Upgrades {
    // Both are kept by the stage too, so a setup may drop this struct while the rows go on using
    // them.
    std::shared_ptr<GcUpgrade> service;
    std::shared_ptr<engine::di::Container> context;
};

// Prepares the rows of the upgrade screens. The levels have to be in the profile by now, and the
// screen is opened afterwards, because the rows take their controllers from this context when they
// are injected.
Upgrades MakeUpgrades(Stage& stage, World& world) {
    Upgrades u;
    auto remote = Remote(stage, EBoostMode::None);
    u.service = std::make_shared<GcUpgrade>(
        GcUpgrade::Collaborators{world.profiles, world.wallet, stage.Config().Upgrades, stage.Config().Hero, remote});
    Started(stage, u.service);
    u.context = stage.Keep(std::make_shared<engine::di::Container>("UpgradeRows"));
    u.context->Bind<GameProfile>().FromInstance(world.profile);
    u.context->Bind<UpgradesConfig>().FromInstance(stage.Config().Upgrades);
    u.context->Bind<FeatureFlagsConfig>().FromInstance(stage.Config().FeatureFlags);
    u.context->Bind<IAdsManager>().FromInstance(world.ads);
    // The rows work with the real service, while the HUD's trunk and bonus controllers keep the
    // fake in World. Prices on the screen therefore come from the shipped tables, and the trunk
    // size from the script.
    u.context->Bind<IGcUpgrade>().FromInstance(u.service);
    // Injection comes after the last binding, since a row looks its services up in the container.
    for (auto& row : AllOf<UiUpgradeInstaller>(stage)) row->Inject(*u.context);
    return u;
}

// Gives every upgrade a fresh property at level 0 and then raises the listed ones. The first loop
// has to cover all of them, as the second writes through the pointers it created. Because the
// property objects are replaced, this must run before PlayHud and MakeUpgrades; a controller
// already subscribed would go on listening to the old ones.
void SetUpgrades(World& world, std::initializer_list<std::pair<EUpgrade, int>> levels) {
    for (const auto& entry : engine::EnumNames<EUpgrade>::Entries)
        world.profile->Upgrades[entry.value] = std::make_shared<engine::rx::ReactiveProperty<int>>(0);
    for (const auto& [type, level] : levels) world.profile->Upgrades[type]->SetValue(level);
}

// Starts the screen's controller and opens it the way the game does, by making the upgrade
// building the active one. The rows must have been injected by MakeUpgrades before.
UiUpgradeScreen& OpenUpgrades(Stage& stage, World& world, Upgrades& upgrades) {
    auto& screen = stage.Find<UiUpgradeScreen>();
    UiUpgradeController::Deps d;
    d.screen = NonOwning<IUiUpgradeScreen>(screen);
    d.profile = world.profile;
    d.upgradesConfig = stage.Config().Upgrades;
    d.trolleyConfig = *stage.Config().Trolley;
    d.ads = world.ads;
    d.remoteConfig = Remote(stage, EBoostMode::None)->config;
    d.buildings = world.buildings;
    d.upgrades = upgrades.service;
    d.gameController = world.wallet;
    d.navigator = world.navigator;
    Started(stage, std::make_shared<UiUpgradeController>(std::move(d)));
    stage.Run(0.2);
    // The controller and the navigator hear this change, so it has to follow their start; 12
    // frames then let the screen come up before a tab is pressed.
    world.buildings->Active.SetValue(EBuilding::Upgrade);
    stage.Run(0.2);
    return screen;
}

// Tabs are found by their partition and not by position, so reordering the menu does not change
// the states. A partition without a button is passed over silently.
void PressMenu(UiUpgradeTabs& tabs, EUpgradePartition partition) {
    for (auto& button : tabs.MenuButtons)
        if (button.UpgradePartition == partition) Stage::Press(*button.Button);
}

// The saw tab of a driver: one row to buy, one short of coins (its free button waits for an ad),
// one at the top of the cycle.
void SawTab(Stage& stage) {
    World& world = MakeWorld(stage);
    world.profile->AcitveAvatar.SetValue(EAvatar::Driver);
    world.profile->SoftCurrency.SetValue(100);
    // The profile feeds the counters and the fake wallet answers purchases; each has its own
    // count, so the two are set to the same 100.
    world.wallet->soft = 100;
    AdsEverywhere(world);
    // Level 5 is the top of the first cycle, which CycleBlock uses for all three rows. The other
    // two rows stand at 0 and 3, so their prices differ while the coins are the same.
    SetUpgrades(world, {{EUpgrade::SawCount, 5}, {EUpgrade::ProngsCount, 0}, {EUpgrade::RotationSpeed, 3}});
    PlayHud(stage, world);
    Upgrades upgrades = MakeUpgrades(stage, world);
    UiUpgradeScreen& screen = OpenUpgrades(stage, world, upgrades);
    // The tab is pressed explicitly, so the picture does not depend on which tab the screen opens
    // with.
    PressMenu(screen.GetParts().tabs, EUpgradePartition::Saw);
    stage.Run(0.5);
}

// No rewarded ad loaded: the rows short of coins show their free buttons waiting.
void FreeUpgradeWaiting(Stage& stage) {
    World& world = MakeWorld(stage);
    world.profile->AcitveAvatar.SetValue(EAvatar::Driver);
    world.profile->SoftCurrency.SetValue(20);
    world.wallet->soft = 20;
    // Set before PlayHud, which tells the buttons whether an ad is loaded; no placement is made
    // available either. Twenty coins keep the rows out of reach, so their free buttons are the
    // ones on show.
    world.ads->loaded.SetValue(false);
    SetUpgrades(world, {{EUpgrade::SawCount, 2}, {EUpgrade::ProngsCount, 1}, {EUpgrade::RotationSpeed, 3}});
    PlayHud(stage, world);
    Upgrades upgrades = MakeUpgrades(stage, world);
    UiUpgradeScreen& screen = OpenUpgrades(stage, world, upgrades);
    PressMenu(screen.GetParts().tabs, EUpgradePartition::Saw);
    stage.Run(0.5);
}

// Every saw upgrade at the top of the first cycle: the next stage for an ad.
void CycleBlock(Stage& stage) {
    World& world = MakeWorld(stage);
    world.profile->AcitveAvatar.SetValue(EAvatar::Driver);
    AdsEverywhere(world);
    // All three have to be at 5: with one of them lower, as in SawTab, the cycle is not complete.
    // An ad is available everywhere, so the offer of the next stage is active.
    SetUpgrades(world, {{EUpgrade::SawCount, 5}, {EUpgrade::ProngsCount, 5}, {EUpgrade::RotationSpeed, 5}});
    PlayHud(stage, world);
    Upgrades upgrades = MakeUpgrades(stage, world);
    UiUpgradeScreen& screen = OpenUpgrades(stage, world, upgrades);
    PressMenu(screen.GetParts().tabs, EUpgradePartition::Saw);
    stage.Run(0.5);
}

// The mower opens the upgrade building: the truck tab is locked.
void TruckLocked(Stage& stage) {
    World& world = MakeWorld(stage);
    world.profile->AcitveAvatar.SetValue(EAvatar::Mower);
    // An empty list leaves every upgrade at level 0, so only the avatar decides what is locked.
    SetUpgrades(world, {});
    PlayHud(stage, world);
    Upgrades upgrades = MakeUpgrades(stage, world);
    UiUpgradeScreen& screen = OpenUpgrades(stage, world, upgrades);
    PressMenu(screen.GetParts().tabs, EUpgradePartition::Truck);
    stage.Run(0.5);
}

// A driver before the trolley's island: the trolley tab is locked.
void TrolleyLocked(Stage& stage) {
    World& world = MakeWorld(stage);
    world.profile->AcitveAvatar.SetValue(EAvatar::Driver);
    // The avatar is a driver, so the truck's condition is met and the island number alone locks
    // the trolley. MakeWorld's island 2 is lowered to 1 before the controllers read it.
    world.profile->LevelNumber.SetValue(1);
    SetUpgrades(world, {});
    PlayHud(stage, world);
    Upgrades upgrades = MakeUpgrades(stage, world);
    UiUpgradeScreen& screen = OpenUpgrades(stage, world, upgrades);
    PressMenu(screen.GetParts().tabs, EUpgradePartition::Trolley);
    stage.Run(0.5);
}

void FarmUpgrades(Stage& stage) {
    World& world = MakeWorld(stage);
    world.profile->SoftCurrency.SetValue(400);
    world.wallet->soft = 400;
    SetUpgrades(world, {});
    PlayHud(stage, world);
    // The returned struct is not needed further, but the call is: it injects the rows, and the
    // stage keeps the service and container they use.
    Upgrades upgrades = MakeUpgrades(stage, world);
    Started(stage, std::make_shared<UiFarmUpgradeController>(
                       NonOwning<IUiFarmUpgradeScreen>(stage.Find<UiFarmUpgradeScreen>()), world.navigator, nullptr));
    stage.Run(0.2);
    // This screen belongs to a building of its own, so it is opened here and not through
    // OpenUpgrades.
    world.buildings->Active.SetValue(EBuilding::FarmUpgrade);
    stage.Run(0.6);
}

// --- Consent and privacy

// The SDK on the stage's application, seeing the window's real size; gone with the stage.
engine::Scene& Sdk(Stage& stage) {
    // Sets the SDK up on this stage and returns its persistent scene, in which the privacy window
    // and the consent form are built. The SDK is one shared instance, while each state has its own
    // application, so it has to be reset at both ends of the stage.
    sdk::QuorlaneEnvironment env;
    env.Application = &stage.App();
    engine::ui::UiSystem* ui = &stage.UiSystem();
    // The size is asked for at each call, so the SDK follows the window instead of a copy taken
    // here. A window of 960 by 540 counts as landscape, 540 by 960 as portrait, and a square one
    // as portrait too.
    env.Screen = [ui] {
        sdk::ScreenState state;
        const glm::vec2 size = ui->ScreenSize();
        state.Width = static_cast<int>(size.x);
        state.Height = static_cast<int>(size.y);
        state.EngineOrientation =
            state.Width > state.Height ? sdk::ScreenOrientation::LandscapeLeft : sdk::ScreenOrientation::Portrait;
        return state;
    };
    // Resetting first drops an instance left from an earlier stage, then the environment is set,
    // and only then is the instance created, so that it starts with this application.
    sdk::Quorlane::ResetForTests();
    sdk::Quorlane::Configure(env);
    sdk::Quorlane::Instance();
    // Runs after the kept windows and forms are gone and before the application is, so neither the
    // interface in the SDK's scene nor the SDK itself is left pointing at something released.
    stage.AtEnd([] { sdk::Quorlane::ResetForTests(); });
    // One frame passes before the scene is asked for, so the SDK has had an update to create it.
    stage.Run(1.0 / 60.0);
    engine::Scene* scene = privacy_ui::PersistentScene();
    if (!scene) throw std::runtime_error("the SDK has no persistent scene");
    return *scene;
}

// A first start where consent is required: the window with the TCF wording over the splash.
void PrivacyWindowState(Stage& stage) {
    engine::Scene& scene = Sdk(stage);
    auto service = stage.Keep(std::make_shared<game::testing::FakePrivacyPolicyService>());
    // Set before the window is made, since the window chooses its wording from the service. The
    // service is passed by reference, so the stage has to keep it.
    service->tcfNeeded = true;
    stage.Keep(std::make_shared<PrivacyWindow>(scene, *service));
    stage.Run(0.5);
}

// After Continue: our consent form, its first page or the purposes to manage (two switched on).
void ConsentFormState(Stage& stage, bool manage) {
    engine::Scene& scene = Sdk(stage);
    // The form starts with no consent given, and its answer goes to an empty callback, so a choice
    // made here is not stored anywhere.
    auto form =
        stage.Keep(std::make_shared<ConsentForm>(scene, sdk::ConsentChoice::None(), false, [](sdk::ConsentChoice) {}));
    stage.Run(0.2);
    if (manage) {
        // The purposes belong to the second page, so that page is opened before the first two
        // switches are turned on. The remaining ones stay off, which shows both looks in one
        // picture.
        Stage::Press(form->ManageButton());
        form->Toggles()[0]->SetIsOn(true);
        form->Toggles()[1]->SetIsOn(true);
    }
    stage.Run(0.4);
}

// The developer HUD opened over play, with its counters filled in.
void DevHudOpen(Stage& stage, bool menu) {
    // The world is made for the navigator, which hides the screens; no HUD is started, so the
    // developer view stands alone over the background.
    MakeWorld(stage);
    auto& view = stage.Find<DevHudView>();
    view.SetAcitve(true);
    view.SetLevelNumber(2);
    // The counters are fixed texts and not read from the world, so the picture stays the same when
    // the defaults change.
    view.SetGrassErased("123,456");
    view.SetHayCollected("14");
    view.SetHayPool("38 / 160");
    view.SetCustomString("RC [flygHrdMpl]:  1.5");
    if (menu) {
        // Fresh configs with chosen values are used instead of the shared ones: the menu tunes
        // what it is given, and the loaded config is const. They are kept, as the menu goes on
        // using them.
        auto hero = stage.Keep(std::make_shared<HeroConfig>());
        hero->PivotPosition = 0.35f;
        auto taptic = stage.Keep(std::make_shared<TapticConfig>());
        taptic->GrassEraseMaxTapticInSecond = 20;
        taptic->ShorterTapticDelayRatio = 0.5f;
        view.Menu().Start(hero, taptic);
        // The panel is shown after Start, so its controls already carry the two configs' values.
        view.Menu().GetParts().panel->SetActive(true);
    }
    stage.Run(0.2);
}

// --- The store and the pack offer, over our local store (ready, approving after its delay)

struct Catalogue {
    // The stage keeps the driver and the facade as well; the struct just carries them to a
    // controller's dependencies.
    std::shared_ptr<engine::rx::FrameScheduler> scheduler;
    std::shared_ptr<game::IapFacade> iap;
};

Catalogue MakeCatalogue(Stage& stage, World& world) {
    auto driver = stage.Keep(std::make_shared<engine::rx::RxFrameDriver>(stage.App()));
    Catalogue c;
    // Shares ownership of the driver while pointing at the scheduler inside it. Whoever holds the
    // scheduler thus keeps the driver alive, which a plain pointer to the member would not do.
    c.scheduler = std::shared_ptr<engine::rx::FrameScheduler>(driver, &driver->Scheduler());
    auto config = stage.Config().Iap;
    // Purchases are delivered to the world's wallet and profile, so a bought pack would show in
    // the same counters the HUD draws.
    auto deliver = std::make_shared<game::IapDeliver>(config, stage.Config().Offers, world.wallet, world.profiles);
    // The store builds its catalogue from the shipped product and offer configs, so the slots
    // match the game's. It runs on the frame scheduler, so its delays pass with the stage's frames
    // and not with real time.
    auto store = std::make_shared<game::IapLocalStore>(
        game::IapLocalStore::CatalogueFrom(config.get(), stage.Config().Offers.get()),
        game::IapLocalStore::Settings{game::EStoreState::Success, true}, c.scheduler);
    c.iap = stage.Keep(std::make_shared<game::IapFacade>(game::IapFacade::Parts{config, store, deliver, nullptr}));
    return c;
}

// The store open; `busy`: a gem pack pressed, its request in progress.
void OfferStore(Stage& stage, bool busy) {
    auto* screen = &stage.Find<game::UiOfferScreen>();
    World& world = MakeWorld(stage);
    // The profile owns this boost before the store is opened, so its offer is drawn as already
    // bought.
    world.profile->Offer->Boosts->Add(EBoost::EndlessTrunk);
    Hud hud = PlayHud(stage, world);
    Catalogue catalogue = MakeCatalogue(stage, world);
    game::UiOfferShopController::Deps d;
    d.hud = NonOwning<IHudView>(*hud.root);
    d.view = NonOwning<game::IUiOfferScreen>(*screen);
    d.profile = world.profile;
    d.featureFlags = *stage.Config().FeatureFlags;
    d.offers = *stage.Config().Offers;
    d.ads = world.ads;
    d.iap = catalogue.iap;
    d.iapConfig = stage.Config().Iap;
    d.navigator = world.navigator;
    d.scheduler = catalogue.scheduler;
    auto& controller = Started(stage, std::make_shared<game::UiOfferShopController>(std::move(d)));
    stage.Run(0.2);
    // Opened through the controller's handler instead of a press, after 12 frames in which the
    // store can get ready.
    controller.OpenHandler();
    stage.Run(0.3);
    if (busy) {
        // The second slot of the gem grid; the checked access throws if the grid was not filled.
        // The 12 frames after the press are shorter than the store's approval, so the request is
        // still open in the picture.
        Stage::Press(*screen->HardGrid().Slots().at(1)->GetParts().buyButton);
        stage.Run(0.2);
    }
}

// The level that offers the discounted pack, PopupOpenDelay after it loaded.
void PackOffer(Stage& stage) {
    auto* screen = &stage.Find<game::UiPopupOfferScreen>();
    World& world = MakeWorld(stage);
    PlayHud(stage, world);
    Catalogue catalogue = MakeCatalogue(stage, world);
    // A level of its own, so its loading event reaches the offer controller without the HUD, which
    // listens to the world's level, taking part.
    auto level = stage.Keep(std::make_shared<game::testing::FakeGcLevel>());
    game::UiPopupOfferController::Deps d;
    d.view = NonOwning<game::IUiPopupOfferScreen>(*screen);
    d.profile = world.profile;
    d.featureFlags = *stage.Config().FeatureFlags;
    d.offers = *stage.Config().Offers;
    d.iap = catalogue.iap;
    d.level = level;
    d.iapConfig = stage.Config().Iap;
    d.navigator = world.navigator;
    d.scheduler = catalogue.scheduler;
    Started(stage, std::make_shared<game::UiPopupOfferController>(std::move(d)));
    stage.Run(0.2);
    EIapProduct product = EIapProduct::None;
    // Looks for the first level from 1 to 39 whose popup is the discounted pack. The query is
    // called first and writes the product that the second condition compares. If no level matches,
    // the profile stays on island 2.
    for (int n = 1; n < 40; ++n)
        if (stage.Config().Offers->IsLevelHasPopup(n, product) && product == EIapProduct::PopupDiscountCyberOffer) {
            world.profile->LevelNumber.SetValue(n);
            break;
        }
    // The level number has to be set by now, since the controller decides about the offer when the
    // load completes.
    level->loadingComplete.Execute();
    // Half a second beyond the configured delay lets the popup finish opening: a delay of 2 s runs
    // 150 frames.
    stage.Run(stage.Config().Offers->PopupOpenDelay + 0.5);
}

}  // namespace

namespace {

// The world map on island 3 of world 1: two islands behind with their stars, the rest locked.
void WorldMap(Stage& stage) {
    World& world = MakeWorld(stage);
    GameProfile& profile = *world.profile;
    profile.LevelNumber.SetValue(3);
    // MakeWorld has 1 and 2 unlocked already, so this adds island 3. The stars, three and two, go
    // on the islands behind the current one.
    for (int i = 1; i <= 3; ++i) profile.Levels[static_cast<std::size_t>(i)]->Unlocked.SetValue(true);
    profile.Levels[1]->Stars.SetValue(3);
    profile.Levels[2]->Stars.SetValue(2);
    // The map is built from code after the navigator took its list of screens, which is why it is
    // shown directly below.
    UiMapScreen* screen = UiMapScreen::Build(stage.Scene(), 8);
    // Islands count from 1 and tiles from 0: island 1 draws on tile 0, island 8 on tile 7. Levels
    // has nine entries, so index 8 is its last.
    for (int i = 1; i <= 8; ++i)
        Started(stage, std::make_shared<MapIslandController>(
                           i, profile.Levels[static_cast<std::size_t>(i)], world.profile,
                           NonOwning<IMapIslandView>(*screen->GetParts().tiles[static_cast<std::size_t>(i - 1)]),
                           world.level, NonOwning<IUiMapScreen>(*screen)));
    screen->ShowHide(true);
    stage.Run(0.4);
}

// The skin shop with the default skin worn, one more owned and a third previewed.
void SkinShop(Stage& stage) {
    World& world = MakeWorld(stage);
    GameProfile& profile = *world.profile;
    // The worn skin has to be owned too, so the default is bought like the second one.
    profile.Shop->PurchaseSkin(ESkin::Default);
    profile.Shop->PurchaseSkin(ESkin::Skin01);
    profile.UsedSkin.SetValue(ESkin::Default);
    // Ninety gems cover the third skin's price of 80 but not the fourth's of 120, so both price
    // looks appear.
    profile.HardCurrency.SetValue(90);
    SkinsConfig skins;
    const std::vector<std::tuple<ESkin, int, const char*>> prices = {
        {ESkin::Default, 0, "Skin_Default"},        {ESkin::Skin01, 50, "Skin_Skin01"},
        {ESkin::Skin02, 80, "Skin_Skin02"},         {ESkin::Skin03, 120, "Skin_Skin03"},
        {ESkin::Skin04, 160, "Skin_Skin04"},        {ESkin::Skin05, 220, "Skin_Skin05"},
        {ESkin::Cybertrack, 400, "Skin_Cybertrack"}};
    int order = 0;
    for (const auto& [skin, price, icon] : prices) {
        SkinConfig c;
        c.Price = price;
        c.Icon = icon;
        // The order follows the list, 0 for the default up to 6 for the last; the config map is
        // keyed by skin, so the order is stored separately.
        c.Order = order++;
        skins.SkinConfigs[skin] = c;
    }
    auto& screen = stage.Find<UiShopScreen>();
    // A real controller over the same profile manager takes the place of the fake wallet, so the
    // shop reckons with the 90 gems set above.
    auto wallet = stage.Keep(std::make_shared<GameController>(world.profiles, std::make_shared<GameplayConfig>()));
    Started(stage, std::make_shared<UiShopController>(
                       UiShopController::Deps{NonOwning<IUiShopScreen>(screen), nullptr, wallet, world.profile, skins,
                                              world.buildings, world.navigator, nullptr}));
    // The screen is opened by name and not by a building, and after its controller has started, so
    // the controller can fill it on opening.
    world.navigator->Open(EScreen::Shop);
    stage.Run(0.2);
    // Index 2 is the third item, the one neither worn nor owned. The cast is unchecked and relies
    // on the collector holding UiSkinView items. The press comes after 12 frames, when the items
    // are in place.
    Stage::Press(*static_cast<UiSkinView*>(screen.GetParts().collector->Items()[2])->GetParts().iconButton);
    stage.Run(0.4);
}

}  // namespace

// The list is built on the first call and lives to the end of the program, so references into it
// stay valid. Flagged setups are wrapped in small lambdas that fix the variant. An entry without a
// backdrop gets the main scene; those on the splash are the consent states, whose setups do not
// call MakeWorld. The privacy window appears at three sizes because its layout has to fit
// portrait, landscape and short windows.
const std::vector<GalleryState>& States() {
    static const std::vector<GalleryState> states = {
        {"wallets", {540, 960}, WalletsState},
        {"coins_in_flight", {540, 960}, CoinsInFlight},
        {"gem_popup_ad", {540, 960}, [](Stage& s) { GemPopup(s, true); }},
        {"gem_popup_no_ad", {540, 960}, [](Stage& s) { GemPopup(s, false); }},
        {"veil_40", {540, 960}, VeilAt40},
        {"reward_labels", {540, 960}, RewardLabels},
        {"hud_in_play", {540, 960}, HudInPlay},
        {"bonus_offer", {540, 960}, BonusOffer},
        {"ad_countdown", {540, 960}, AdCountdown},
        {"settings_v15", {540, 960}, [](Stage& s) { SettingsOpen(s, false); }},
        {"settings_v16", {540, 960}, [](Stage& s) { SettingsOpen(s, true); }},
        {"no_connection", {540, 960}, NoConnectionButton},
        {"no_connection_connecting", {540, 960}, NoConnectionConnecting},
        {"rate_us", {540, 960}, RateUs},
        {"trunk_full", {540, 960}, TrunkFull},
        {"endless_trunk", {540, 960}, EndlessTrunk},
        {"next_level_banner", {540, 960}, NextLevelBanner},
        {"next_island_button", {540, 960}, [](Stage& s) { ThreeStars(s, false); }},
        {"reset_notice", {540, 960}, [](Stage& s) { ThreeStars(s, true); }},
        {"reset_popup", {540, 960}, [](Stage& s) { ResetPopupState(s, 0); }},
        {"reset_popup_last", {540, 960}, [](Stage& s) { ResetPopupState(s, 2); }},
        {"booster_popup_free", {540, 960}, [](Stage& s) { BoosterPopup(s, true); }},
        {"booster_popup_paid", {540, 960}, [](Stage& s) { BoosterPopup(s, false); }},
        {"trolley_popup", {540, 960}, TrolleyPopup},
        {"hud_boost_items", {540, 960}, HudBoostItems},
        {"farm_upgrades", {540, 960}, FarmUpgrades},
        {"upgrade_saw_tab", {540, 960}, SawTab},
        {"upgrade_free_waiting", {540, 960}, FreeUpgradeWaiting},
        {"upgrade_cycle_block", {540, 960}, CycleBlock},
        {"upgrade_truck_locked", {540, 960}, TruckLocked},
        {"upgrade_trolley_locked", {540, 960}, TrolleyLocked},
        {"privacy_window_portrait", {540, 960}, PrivacyWindowState, EBackdrop::Splash},
        {"privacy_window_landscape", {960, 540}, PrivacyWindowState, EBackdrop::Splash},
        {"privacy_window_short", {480, 640}, PrivacyWindowState, EBackdrop::Splash},
        {"consent_form", {540, 960}, [](Stage& s) { ConsentFormState(s, false); }, EBackdrop::Splash},
        {"consent_form_options", {540, 960}, [](Stage& s) { ConsentFormState(s, true); }, EBackdrop::Splash},
        {"dev_hud", {540, 960}, [](Stage& s) { DevHudOpen(s, false); }},
        {"dev_hud_tuning", {540, 960}, [](Stage& s) { DevHudOpen(s, true); }},
        {"offer_store", {540, 960}, [](Stage& s) { OfferStore(s, false); }},
        {"offer_store_busy", {540, 960}, [](Stage& s) { OfferStore(s, true); }},
        {"pack_offer_discount", {540, 960}, PackOffer},
        {"world_map", {540, 960}, WorldMap},
        {"skin_shop", {540, 960}, SkinShop},
    };
    return states;
}

}  // namespace uigallery
