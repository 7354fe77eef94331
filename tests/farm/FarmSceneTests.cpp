// The farm as the platform scene builds it: the layout file, templates, bindings and object
// contexts together, driven by frames. A hero standing in the unload zone sells its trunk.

#include "core/config/RootConfig.h"
#include "core/config/RootConfigLoader.h"
#include "core/profile/GameProfile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/di/Installer.h"
#include "engine/di/PoolSettings.h"
#include "engine/di/ProjectContext.h"
#include "engine/input/InputScript.h"
#include "engine/physics/BoxCollider.h"
#include "engine/serial/Assets.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenManager.h"
#include "farm/buildings/Buildings.h"
#include "farm/buildings/BuyableBuilding.h"
#include "farm/buildings/VehicleParking.h"
#include "farm/hayloft/IHayloftFacade.h"
#include "farm/layout/FarmLayout.h"
#include "farm/money/Money.h"
#include "farm/unload/IUnloadBuildingFacade.h"
#include "game/bindings/FarmBindings.h"

#include <fstream>
#include <sstream>
#include "farm/buildings/Zone.h"
#include "game/bindings/UiBindings.h"
#include "services/RemoteConfig.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeBuildingBase.h"
#include "tests/support/fakes/FakeGameController.h"
#include "tests/support/fakes/FakeGcLevel.h"
#include "tests/support/fakes/FakeGcUpgrade.h"
#include "tests/support/fakes/FakeHeroFarmer.h"
#include "tests/support/fakes/FakeHeroPlacement.h"
#include "tests/support/fakes/FakeHeroTrunk.h"
#include "tests/support/fakes/FakeIslandProxy.h"

#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include "tests/support/fakes/FakeProfileManager.h"
#include "tests/support/fakes/FakePropBlocks.h"
#include "ui/IUiNavigator.h"
#include "world/hay/Hay.h"

#include "core/controller/GameEvents.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Binds the loaded config, the fakes and a Hay pool, then lets the farm and UI binding functions
// add theirs on top. The members are shared with the fixture, so a test that changes the wallet or
// the profile afterwards changes what the bound services see. They must be set before
// InstallBindings runs, which dereferences config on its first line.
struct FarmSceneInstaller : engine::di::Installer {
    std::shared_ptr<RootConfig> config;
    std::shared_ptr<testing::FakeHeroPlacement> hero;
    std::shared_ptr<testing::FakeHeroTrunk> trunk;
    std::shared_ptr<testing::FakeHeroFarmer> farmer;
    std::shared_ptr<testing::FakeGameController> wallet;
    std::shared_ptr<testing::FakeGcLevel> level;
    std::shared_ptr<testing::FakeIslandProxy> island;
    std::shared_ptr<GameProfile> profile;
    std::shared_ptr<testing::FakeProfileManager> profileManager;

    void InstallBindings(engine::di::Container& c) override {
        c.BindInstance(config->Farm);
        c.BindInstance(config->UnloadBuilding);
        c.BindInstance(config->FeatureFlags);
        c.BindInstance(config->Gameplay);
        c.BindInstance(config->Goods);
        c.BindInstance(std::make_shared<GameEvents>());
        c.BindInstance(std::make_shared<RemoteConfig>());
        c.BindInstance(profile);
        c.Bind<IHeroPlacement>().FromInstance(hero);
        c.Bind<IHeroTrunk>().FromInstance(trunk);
        c.Bind<IHeroFarmer>().FromInstance(farmer);
        c.Bind<IGameController>().FromInstance(wallet);
        c.Bind<IGcLevel>().FromInstance(level);
        c.Bind<IIslandProxy>().FromInstance(island);
        c.Bind<IGameProfileManager>().FromInstance(profileManager);
        c.Bind<IHayPropBlocks>().FromInstance(std::make_shared<testing::FakePropBlocks>());
        // This fake is reachable through the container alone, so the capacity has to be set here.
        // A hayloft capacity of 50 leaves ample room for the 3 goods the facade test loads.
        auto upgrades = std::make_shared<testing::FakeGcUpgrade>();
        upgrades->values[EUpgrade::HayloftCapacity] = 50;
        c.Bind<IGcUpgrade>().FromInstance(upgrades);
        // The pool's objects are made in code by the lambda, as a bare object carrying a Hay
        // component, not from a template registered in SetUp.
        c.BindMemoryPool<Hay::Pool>(engine::di::PoolSettings{"",
                                                             [](engine::Scene& s) -> engine::GameObject& {
                                                                 auto& o = s.CreateGameObject("Hay");
                                                                 o.AddComponent<Hay>();
                                                                 return o;
                                                             },
                                                             0, engine::di::EPoolGrowth::OneAtATime, "Hays"});
        BindFarmMain(c);
        BindUiMain(c, *config->Prefab);
        BindFarmPlatform(c, *config->Farm);
    }
};

class FarmScene : public ::testing::Test {
protected:
    // Builds the scene in a fixed order: config and flags first, then templates, saved state, the
    // installer's members, the scene objects and last the container. A test body therefore starts
    // with a farm that is wired and has run one frame.
    void SetUp() override {
        config = LoadRootConfig(engine::Assets::Shared().Root() / "config");
        // Switched on before the flags reach BuildFarmPlatform below. The installer binds the same
        // object, so the scene and the bindings agree on it.
        config->FeatureFlags->WithFarmerSystem = true;
        RegisterFarmTemplates(pump.App().Prefabs(), *config->Farm);
        RegisterUiTemplates(pump.App().Prefabs(), *config->Prefab);
        // This is the price behind the selling test: 30 green hay at 2 coins each bring in 60.
        island->SetValue(EGrass::Green, 2.0f);
        // Tests read the amounts of these two buildings straight through the map entry, so both
        // profiles must exist beforehand. A building that is not listed here needs its profile
        // made by the test, as the henhouse does further down.
        profile->Buildings[EBuilding::Sell] = std::make_shared<BuildingProfile>(false);
        profile->Buildings[EBuilding::Hayloft] = std::make_shared<BuildingProfile>(false);
        // AddInstaller hands back a reference to an installer whose members are still empty. They
        // are filled in below, before context.Build(), because the bindings read them.
        auto& installer = context.AddInstaller<FarmSceneInstaller>();
        installer.config = config;
        installer.hero = hero;
        installer.trunk = trunk;
        installer.farmer = farmer;
        installer.wallet = wallet;
        installer.level = level;
        installer.island = island;
        installer.profile = profile;
        installer.profileManager = profileManager;
        BuildFarmPlatform(scene, *config->FeatureFlags);
        BuildUiMain(scene, nullptr);
        // The container is built after the platform and the UI have put their objects into the
        // scene. The frame that follows lets components start before a test looks at them.
        context.Build();
        pump.Pump();
    }
    // The tween manager is shared by the whole process, so a tween left running would reach into
    // the next test. GoogleTest calls TearDown before the fixture's members are destroyed, so the
    // tweens end while their targets still exist.
    void TearDown() override { engine::TweenManager::Shared().KillAll(); }

    // Looks the building up by object name and takes the Zone component of its child named "Zone".
    // The result is null when the building, the child or the component is missing, which is why
    // callers assert on it before walking in.
    Zone* ZoneOf(const char* building) {
        engine::GameObject* root = scene.Find(building, true);
        if (!root) return nullptr;
        engine::Transform* zone = root->GetTransform().Find("Zone");
        return zone ? zone->GetGameObject().GetComponent<Zone>() : nullptr;
    }
    // Creates the hero's collider on first use, as a child of the hero's transform, and returns
    // the same one from then on. Entering and leaving thus report one and the same body, as a real
    // hero would.
    engine::Collider& HeroBody() {
        if (!_body) _body = &hero->Transform().GetGameObject().CreateChild("Body").AddComponent<engine::BoxCollider>();
        return *_body;
    }
    // Publishes the trigger event on the zone's collider directly, so no physics step or hero
    // movement is involved and subscribers are notified within the call. The zone's object must
    // carry a Collider.
    void Walk(Zone& zone, bool in) {
        auto* c = zone.GetGameObject().GetComponent<engine::Collider>();
        (in ? c->OnTriggerEnter : c->OnTriggerExit).OnNext(&HeroBody());
    }

    // Declared first because the tween driver, the scene reference, the context and the hero
    // placement below are all initialised from it. Members are destroyed in reverse order, so the
    // pump also outlives them.
    engine::testing::FramePump pump;
    // Ties the shared tween manager to the pump's frames: in this fixture, pumping is what moves
    // tweens forward. The parking test depends on that.
    engine::TweenDriver tweens{pump.App()};
    engine::Scene& scene = pump.TestScene();
    engine::di::ProjectContext context{&pump.App(), &scene};
    std::shared_ptr<RootConfig> config;
    std::shared_ptr<testing::FakeHeroPlacement> hero = std::make_shared<testing::FakeHeroPlacement>(scene);
    std::shared_ptr<testing::FakeHeroTrunk> trunk = std::make_shared<testing::FakeHeroTrunk>();
    std::shared_ptr<testing::FakeHeroFarmer> farmer = std::make_shared<testing::FakeHeroFarmer>();
    std::shared_ptr<testing::FakeGameController> wallet = std::make_shared<testing::FakeGameController>();
    std::shared_ptr<testing::FakeGcLevel> level = std::make_shared<testing::FakeGcLevel>();
    std::shared_ptr<testing::FakeIslandProxy> island = std::make_shared<testing::FakeIslandProxy>();
    std::shared_ptr<GameProfile> profile = std::make_shared<GameProfile>();
    std::shared_ptr<testing::FakeProfileManager> profileManager = std::make_shared<testing::FakeProfileManager>();

private:
    // Not owned: the collider belongs to the scene object that HeroBody creates. Null until the
    // first call.
    engine::Collider* _body = nullptr;
};

TEST(FarmLayoutFile, TheShippedLayoutReadsWithEveryBuilding) {
    FarmLayout layout = FarmLayout::Load();
    // An assertion that stops the test, since the next line indexes the first building.
    ASSERT_EQ(layout.Buildings.size(), 9u);
    EXPECT_EQ(layout.Buildings[0].Type, EBuilding::Sell);
    // The henhouse and the barn have an animal for every level of their animal upgrades.
    for (const auto& b : layout.Buildings) {
        if (b.Type == EBuilding::Henhouse) EXPECT_EQ(b.Farm.FeedPoints.size(), 5u);
        if (b.Type == EBuilding::Barn) EXPECT_EQ(b.Farm.FeedPoints.size(), 4u);
    }
    // The bridge reaches the island's edge (z = 0) from the platform.
    EXPECT_GE(layout.Bridge.Center.z + layout.Bridge.Size.z / 2, 0.0f);
    // The other end must meet the platform: the bridge's low z edge may overlap the ground's high
    // z edge but not leave a gap. A bridge centred at z = -2 and 4 long spans -4 to 0, so the
    // ground would have to reach at least z = -4.
    EXPECT_LE(layout.Bridge.Center.z - layout.Bridge.Size.z / 2, layout.Ground.Center.z + layout.Ground.Size.z / 2);
}

// Each building's zone on the ground, as bounds of its turned box: walking into one never stands
// the hero in another.
TEST(FarmLayoutFile, TheShippedBuildingZonesLieApart) {
    FarmLayout layout = FarmLayout::Load();
    // Bounds on the ground plane, where the y of each vec2 holds the world z.
    struct Footprint {
        EBuilding type;
        glm::vec2 min, max;
    };
    std::vector<Footprint> zones;
    for (const auto& b : layout.Buildings) {
        const float yaw = glm::radians(b.Yaw);
        // The building's local x and z axes after the turn, as (world x, world z). At yaw 0 they
        // are (1, 0) and (0, 1); at yaw 90 they become (0, -1) and (1, 0), so a zone centred 3 in
        // front of the building lies 3 further along world x.
        const glm::vec2 right{std::cos(yaw), -std::sin(yaw)}, front{std::sin(yaw), std::cos(yaw)};
        const glm::vec2 centre =
            glm::vec2(b.Position.x, b.Position.z) + right * b.Zone.Center.x + front * b.Zone.Center.z;
        // Half the extent of the upright box that encloses the turned one. A 4 x 2 zone at 45
        // degrees gets 0.707 * 2 + 0.707 * 1 = 2.12 on both axes. At oblique angles these bounds
        // are larger than the zone itself, so the check below is stricter than a true overlap
        // test.
        const glm::vec2 half = glm::abs(right) * (b.Zone.Size.x * 0.5f) + glm::abs(front) * (b.Zone.Size.z * 0.5f);
        zones.push_back({b.Type, centre - half, centre + half});
    }
    // Without this guard the test would still pass if the farm upgrade zone vanished from the
    // layout, as a missing zone overlaps nothing.
    ASSERT_TRUE(
        std::any_of(zones.begin(), zones.end(), [](const Footprint& z) { return z.type == EBuilding::FarmUpgrade; }));
    // The inner loop starts at i + 1, so each pair is compared once and no zone with itself.
    for (size_t i = 0; i < zones.size(); ++i)
        for (size_t j = i + 1; j < zones.size(); ++j) {
            const Footprint &a = zones[i], &b = zones[j];
            // Two boxes overlap when their ranges cross on both axes. The comparisons are strict,
            // so zones that merely share an edge pass: ranges 0 to 2 and 2 to 4 do not cross.
            EXPECT_FALSE(a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y)
                << engine::EnumName(a.type) << " and " << engine::EnumName(b.type);
        }
}

// The first three records each break one rule: an unknown type, a position of two numbers, and an
// unexpected key inside the zone. Each costs its own record and not the file, so the shop, fourth
// in the text, ends up as the first building.
TEST(FarmLayoutFile, BadRecordsAreLeftOutAndTheRestStands) {
    FarmLayout layout = FarmLayout::Parse(R"({"Buildings": [
        {"Type": "Nope", "Position": [0,0,0], "Zone": {"Center": [0,0,0], "Size": [1,1,1]}},
        {"Type": "Sell", "Position": [1,0], "Zone": {"Center": [0,0,0], "Size": [1,1,1]}},
        {"Type": "Map", "Position": [1,0,2], "Zone": {"Center": [0,0,0], "Size": [1,1,1], "Extra": 1}},
        {"Type": "Shop", "Position": [1,0,2], "Zone": {"Center": [0,1,0], "Size": [2,2,2]}}]})",
                                          "test.json");
    ASSERT_EQ(layout.Buildings.size(), 1u);
    EXPECT_EQ(layout.Buildings[0].Type, EBuilding::Shop);
}

// An animal building must name its animals: without them it would have nowhere to produce.
TEST(FarmLayoutFile, AnAnimalBuildingWithoutAnimalsIsANamedErrorAndLeftOut) {
    // Holds the farm fields apart from FeedPoints, so the two barns below differ in their animals
    // and in nothing else.
    const std::string pen = R"("LoadZone": {"Center": [0,0,0], "Size": [1,1,1]},
        "UnloadZone": {"Center": [0,0,0], "Size": [1,1,1]}, "Pen": {"Center": [0,0,0], "Size": [1,1,1]},
        "Trough": {"Center": [0,0,0], "Size": [1,1,1]}, "CrudePileMin": [0,0,0], "CrudePileMax": [0,0,0],
        "ProductPile": [0,0,0])";
    const std::string zone = R"("Position": [0,0,0], "Zone": {"Center": [0,0,0], "Size": [1,1,1]})";
    // Has to exist before Parse runs, because the errors checked below are logged during parsing.
    engine::LogCapture log;
    // There are two ways of having no animals, and both are refused: the henhouse has no "Farm"
    // block at all, while the first barn has one with an empty list. The second barn, with a
    // single feed point, is enough to be kept.
    FarmLayout layout = FarmLayout::Parse(R"({"Buildings": [
        {"Type": "Henhouse", )" + zone + R"(},
        {"Type": "Barn", )" + zone + R"(, "Farm": {)" +
                                              pen + R"(, "FeedPoints": []}},
        {"Type": "Barn", )" + zone + R"(, "Farm": {)" +
                                              pen + R"(, "FeedPoints": [[1,0,2]]}}]})",
                                          "test.json");
    ASSERT_EQ(layout.Buildings.size(), 1u);
    EXPECT_EQ(layout.Buildings[0].Type, EBuilding::Barn);
    EXPECT_EQ(layout.Buildings[0].Farm.FeedPoints, (std::vector<glm::vec3>{{1, 0, 2}}));
    // The index in the message is the record's place in the file, not in the result. The refused
    // barn is reported as Buildings[1], although the barn that was kept, third in the file, sits
    // at index 0 of the layout.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "test.json: Buildings[0] (Henhouse) is an animal building without animals"));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "test.json: Buildings[1] (Barn) is an animal building without animals"));
}

TEST_F(FarmScene, WalkingIntoTheUnloadZoneSellsTheTrunkForCoins) {
    Zone* sell = ZoneOf("Building_Sell");
    ASSERT_NE(sell, nullptr);
    trunk->Fill(30, EGrass::Green);
    Walk(*sell, true);
    auto buildings = context.GetContainer().Resolve<Buildings>();
    // Checked before a frame is pumped: entering the zone makes the building active within the
    // trigger call itself.
    EXPECT_EQ(buildings->Active.Value(), EBuilding::Sell);
    // Time for the whole chain to run through frames: the trunk empties, the coins arrive and the
    // first product reaches the hayloft.
    pump.PumpSeconds(15.0);
    EXPECT_EQ(trunk->resource.Value(), 0);
    EXPECT_EQ(wallet->soft, 60);
    // Every sold hay became crude for the press, which fills the hayloft.
    EXPECT_GT(profile->Buildings[EBuilding::Hayloft]->ProductAmount.Value(), 0);
}

TEST_F(FarmScene, ALockedBuildingOpensTheLockedNotice) {
    // The lock is set after SetUp has built the scene, so this passes only if the lock is looked
    // up when the hero enters, not remembered from the build.
    wallet->locked[EBuilding::Map] = true;
    Zone* map = ZoneOf("Building_Map");
    ASSERT_NE(map, nullptr);
    Walk(*map, true);
    auto navigator = context.GetContainer().Resolve<IUiNavigator>();
    EXPECT_EQ(navigator->Screen().Value(), EScreen::Locked);
    // No frame is pumped in this test, so the notice must open and close within the enter and exit
    // events.
    Walk(*map, false);
    EXPECT_EQ(navigator->Screen().Value(), EScreen::None);
}

TEST_F(FarmScene, TheFacadesAreReachableFromThePlatform) {
    auto unload = context.GetContainer().Resolve<IUnloadBuildingFacade>();
    auto hayloft = context.GetContainer().Resolve<IHayloftFacade>();
    // The facades must write to the profile objects that SetUp created. No frame runs between the
    // calls and the checks, so the amounts are exactly what was loaded.
    hayloft->Load(3);
    EXPECT_EQ(profile->Buildings[EBuilding::Hayloft]->ProductAmount.Value(), 3);
    unload->LoadCrude(4);
    EXPECT_EQ(profile->Buildings[EBuilding::Sell]->CrudeAmount.Value(), 4);
}

TEST_F(FarmScene, PaidCoinsFlyAsPacksWheneverMoreThanAPackIsPaid) {
    // MoneyInPack 10 and payments of 4 a frame: packs fly after the 3rd payment (12 > 10, 2
    // kept), then whenever the kept coins exceed 10 again.
    auto farm = config->Farm;
    // This is the config object already bound in the container, changed after the scene was built.
    // The building made below receives the same pointer.
    farm->BuildingConfigs[EBuilding::Henhouse].Price = 400;
    farm->StartBuyDelay = 0.0f;
    farm->BuildingBuyDuration = 400.0f / 240.0f;  // 240 coins a second: 4 a frame at 60 fps
    farm->MoneyInPack = 10;
    farm->BuyableTweenDuration = 10.0f;  // packs stay in the air while we count
    profile->Buildings[EBuilding::Henhouse] = std::make_shared<BuildingProfile>(false);
    wallet->soft = 1000;
    auto pool = context.GetContainer().Resolve<Money::Pool>();
    // The test wires its own zone and building by hand, next to those of the layout, to control
    // each collaborator and start from a known price.
    engine::GameObject& zoneObject = scene.CreateGameObject("HenhouseZone");
    zoneObject.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
    Zone& zone = zoneObject.AddComponent<Zone>();
    zone.Construct(level, hero);
    engine::GameObject& go = scene.CreateGameObject("Henhouse");
    engine::GameObject& loadPoint = go.CreateChild("LoadPoint");
    BuyableBuilding& b = go.AddComponent<BuyableBuilding>();
    BuyableBuilding::Setup setup;
    setup.buyZone = engine::Ref<Zone>(&zone);
    setup.moneyLoadPoint = engine::Ref<engine::Transform>(&loadPoint.GetTransform());
    b.Configure(setup);
    b.Construct(BuyableBuilding::Collaborators{std::make_shared<testing::FakeBuildingBase>(EBuilding::Henhouse), farm,
                                               pool, hero, wallet, profileManager, profile});
    pump.Pump();
    // Packs already active would distort the count, so the flying ones are measured against this
    // baseline.
    std::size_t before = pool->NumActive();
    zone.HandleEnter(&HeroBody());
    std::vector<std::size_t> flying;
    // Coins kept after each frame: 4, 8, 12 (a pack leaves, 2 stay), 6, 10 (not enough), 14 (a
    // pack leaves, 4 stay), 8, 12 (a pack leaves, 2 stay). Packs therefore leave in frames 3, 6
    // and 8.
    for (int i = 0; i < 8; ++i) {
        pump.Pump(1, 1.0 / 60.0);
        flying.push_back(pool->NumActive() - before);
    }
    EXPECT_EQ(wallet->spends, std::vector<int>(8, 4));
    EXPECT_EQ(flying, (std::vector<std::size_t>{0, 0, 1, 1, 1, 2, 2, 3}));  // 10 is not more than 10
}

TEST_F(FarmScene, ParkingTurnsAndMovesTheHeroThenCallsBack) {
    engine::GameObject& spot = scene.CreateGameObject("Spot");
    spot.GetTransform().SetPosition({3, 0, -4});
    engine::GameObject& parkingObject = scene.CreateGameObject("Parking");
    VehicleParking& parking = parkingObject.AddComponent<VehicleParking>();
    parking.Configure(engine::Ref<engine::Transform>(&spot.GetTransform()), 90.0f, 0.5f, engine::tween::EEase::Linear);
    parking.Construct(hero);
    // A counter and not a flag, so that a callback fired twice would fail the test.
    int parked = 0;
    parking.ParkVehicle([&] { ++parked; });
    pump.PumpSeconds(0.6);
    EXPECT_EQ(parked, 1);
    EXPECT_NEAR(hero->Transform().Position().x, 3.0f, 1e-4);
    EXPECT_NEAR(hero->Transform().EulerAngles().y, 90.0f, 0.1);
}

// Checks that the script can be parsed and has content; it does not play it. The path is built
// from the parent of the asset root, so the tests folder must lie beside the assets.
TEST(FarmScript, TheMowAndSellScriptIsAValidInputScript) {
    std::ifstream file(engine::Assets::Shared().Root().parent_path() / "tests" / "farm" / "scripts" /
                       "mow_and_sell.jsonl");
    ASSERT_TRUE(file.good());
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    auto script = engine::InputScript::Parse(text.str(), error);
    ASSERT_TRUE(script.has_value()) << error;
    // A script without events might parse without an error, so that case is ruled out separately.
    EXPECT_FALSE(script->Events().empty());
}

}  // namespace
}  // namespace game
