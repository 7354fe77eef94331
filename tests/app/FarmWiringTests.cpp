// The farm in the game as main starts it, on the frame pump with the designers' data and the
// engine pieces the host adds: the hero's trunk hay comes out with its grass type, and driving
// back from the island into the unload zone sells the trunk for coins, relayed by the platform
// proxy and followed by the navigator.

#include "core/config/RootConfig.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "farm/buildings/Buildings.h"
#include "farm/unload/IUnloadBuildingFacade.h"
#include "game/GameMain.h"
#include "game/bindings/HeroBindings.h"
#include "game/scenes/GameScenes.h"
#include "hero/facade/HeroFacade.h"
#include "hero/prefab/HeroPrefab.h"
#include "ui/IUiNavigator.h"
#include "world/hay/Hay.h"
#include "world/hub/IPlatformProxy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/input/InputScriptEvent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/MemoryPrefs.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/NullDevice.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/rx/CompositeDisposable.h"
#include "sdk/core/Quorlane.h"
#include "tests/app/game_run_fixture.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

namespace game {
namespace {

class FarmWiring : public GameRunFixture {
protected:
    void SetUp() override {
        SeedPrefs(prefs);
        ASSERT_NO_FATAL_FAILURE(StartGame());
        engine::Scene* scene = PlatformScene();
        ASSERT_NE(scene, nullptr);
        engine::GameObject* hero = scene->Find(HeroPrefab::Name, true);
        ASSERT_NE(hero, nullptr);
        facade = hero->GetComponent<HeroFacade>();
        ASSERT_NE(facade, nullptr);
        heroTransform = &hero->GetTransform();
        platform = GameScenes::SceneContainer(pump.App(), game->Config().Scenes->Platform);
        ASSERT_NE(platform, nullptr);
    }
    // What the store holds before the run starts (a saved profile).
    virtual void SeedPrefs(engine::IPrefs&) {}

    void TearDown() override {
        disposables.Dispose();
        GameRunFixture::TearDown();
    }

    // Straight up into the grass and straight back: the hay that jumped out behind the saws lies
    // on the way back. Stops once back on the bridge.
    void MowAndComeBack() {
        Key(SDL_SCANCODE_W, true);
        pump.PumpSeconds(5.0);
        Key(SDL_SCANCODE_W, false);
        pump.PumpSeconds(0.2);
        Key(SDL_SCANCODE_S, true);
        pump.PumpUntil([&] { return heroTransform->Position().z < 0.0f; }, 60 * 10);
        Key(SDL_SCANCODE_S, false);
    }
    // Steers with the keys (up is +z, left -x from the game camera) to the middle of the unload
    // building's zone, the pad south of the bridge, and stops there.
    bool DriveIntoTheUnloadZone() { return DriveTo({0.0f, -7.5f}); }
    // Steers to a point of the ground (x, z) and stops there.
    bool DriveTo(glm::vec2 target) {
        bool reached = false;
        for (int frame = 0; frame < 60 * 15 && !reached; ++frame) {
            const glm::vec3 p = heroTransform->Position();
            const float dx = target.x - p.x, dz = target.y - p.z;
            reached = std::abs(dx) < 0.8f && std::abs(dz) < 1.0f;
            Key(SDL_SCANCODE_S, !reached && dz < -0.3f);
            Key(SDL_SCANCODE_W, !reached && dz > 0.3f);
            Key(SDL_SCANCODE_A, !reached && dx < -0.3f);
            Key(SDL_SCANCODE_D, !reached && dx > 0.3f);
            pump.Pump();
        }
        pump.PumpSeconds(0.5);
        return reached;
    }

    HeroFacade* facade = nullptr;
    engine::Transform* heroTransform = nullptr;
    engine::di::Container* platform = nullptr;
    engine::rx::CompositeDisposable disposables;
};

TEST_F(FarmWiring, TrunkHayComesOutWithItsGrassType) {
    MowAndComeBack();
    const int carried = facade->Resource().Value();
    ASSERT_GT(carried, 0);
    EGrass type = EGrass::None;
    Hay* hay = facade->UnloadHay(type);
    // A piece taken from the trunk says what grass it was cut from: its price depends on it.
    EXPECT_NE(type, EGrass::None);
    // The stack hands over its top piece when it shows one; the buyer makes one otherwise.
    if (hay) {
        EXPECT_EQ(hay->Type, type);
    }
    EXPECT_EQ(facade->Resource().Value(), carried - 1);
}

TEST_F(FarmWiring, DrivingIntoTheUnloadZoneSellsTheTrunkForCoins) {
    auto proxy = game->ProjectContainer().Resolve<IPlatformProxy>();
    int starts = 0, ends = 0;
    disposables.Add(proxy->OnHeroStartUpload().Subscribe([&] { ++starts; }));
    disposables.Add(proxy->OnHeroEndUpload().Subscribe([&] { ++ends; }));
    auto profile = platform->Resolve<GameProfile>();
    const auto coinsBefore = profile->SoftCurrency.Value();

    MowAndComeBack();
    const int carried = facade->Resource().Value();
    ASSERT_GT(carried, 0);
    ASSERT_TRUE(DriveIntoTheUnloadZone());
    EXPECT_EQ(platform->Resolve<Buildings>()->Active.Value(), EBuilding::Sell)
        << heroTransform->Position().x << ", " << heroTransform->Position().z;
    // The sell building is not a screen of its own: nothing opens over the play.
    EXPECT_EQ(platform->Resolve<IUiNavigator>()->Screen().Value(), EScreen::None);
    EXPECT_EQ(starts, 1);

    // Each payout puffs over the boiler.
    engine::GameObject* puff = PlatformScene()->Find("ConsumeFx", true);
    ASSERT_NE(puff, nullptr);
    auto* particles = puff->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    int puffs = 0;
    bool wasEmpty = true;
    ASSERT_TRUE(pump.PumpUntil(
        [&] {
            const bool empty = particles->Particles().empty();
            if (wasEmpty && !empty) ++puffs;
            wasEmpty = empty;
            return facade->Resource().Value() == 0;
        },
        60 * 30));
    pump.PumpSeconds(3.0);  // the last pieces land and their coins are paid
    EXPECT_GE(profile->SoftCurrency.Value() - coinsBefore, carried);
    EXPECT_EQ(ends, 1);
    EXPECT_GE(puffs, 1);
}

// A player who reached the third island: the hayloft is open, so the press runs.
class FarmWiringAtLevelThree : public FarmWiring {
protected:
    void SeedPrefs(engine::IPrefs& store) override {
        // A saved profile is one with a level number; the parts not saved take their defaults.
        store.SetInt("GameProfile_LevelNumber", 1);
        store.SetInt("GameProfile_MaxLevelReached", 3);
    }
};

TEST_F(FarmWiringAtLevelThree, ThePressTurnsTheSoldHayIntoHayloftGoods) {
    auto profile = platform->Resolve<GameProfile>();
    ASSERT_EQ(profile->MaxLevelReached.Value(), 3);
    MowAndComeBack();
    const int carried = facade->Resource().Value();
    ASSERT_GE(carried, 5) << "a hay goods item takes five sold hay";
    ASSERT_TRUE(DriveIntoTheUnloadZone());
    ASSERT_TRUE(pump.PumpUntil([&] { return facade->Resource().Value() == 0; }, 60 * 30));
    auto& hayloft = profile->Buildings[EBuilding::Hayloft];
    ASSERT_NE(hayloft, nullptr);
    EXPECT_TRUE(pump.PumpUntil([&] { return hayloft->ProductAmount.Value() > 0; }, 60 * 20));
}

// A player who reached the fourth island: the farm-upgrade building is open.
class FarmWiringAtLevelFour : public FarmWiring {
protected:
    void SeedPrefs(engine::IPrefs& store) override {
        store.SetInt("GameProfile_LevelNumber", 1);
        store.SetInt("GameProfile_MaxLevelReached", 4);
    }
};

TEST_F(FarmWiringAtLevelFour, WalkingIntoTheFarmUpgradeZoneOpensTheFarmUpgradeScreen) {
    engine::GameObject* building = PlatformScene()->Find("Building_FarmUpgrade", true);
    ASSERT_NE(building, nullptr);
    engine::GameObject* zone = building->FindInChildren("Zone", true);
    ASSERT_NE(zone, nullptr);
    const glm::vec3 at = zone->GetTransform().Position();
    // Down the middle past the unload pad, across the market's pad above the upgrade building,
    // down beside it and into the zone.
    for (glm::vec2 step :
         {glm::vec2(0.0f, -11.3f), glm::vec2(-6.3f, -11.3f), glm::vec2(-6.3f, -12.9f), glm::vec2(at.x, at.z)}) {
        ASSERT_NE(platform->Resolve<IUiNavigator>()->Screen().Value(), EScreen::Upgrade);
        ASSERT_TRUE(DriveTo(step)) << heroTransform->Position().x << ", " << heroTransform->Position().z;
    }
    EXPECT_EQ(platform->Resolve<Buildings>()->Active.Value(), EBuilding::FarmUpgrade)
        << heroTransform->Position().x << ", " << heroTransform->Position().z;
    EXPECT_EQ(platform->Resolve<IUiNavigator>()->Screen().Value(), EScreen::FarmUpgrade);
    engine::Scene* main = pump.App().Scenes().GetSceneByName(game->Config().Scenes->Main);
    ASSERT_NE(main, nullptr);
    engine::GameObject* screen = main->Find("UiFarmUpgradeScreen", true);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->ActiveInHierarchy());
}

// What the unload building's counter sign shows: its seven-segment digits read back, blank
// places as spaces.
std::string SignText(const engine::GameObject& counter) {
    static const std::pair<unsigned, char> kDigits[] = {{0x3F, '0'}, {0x06, '1'}, {0x5B, '2'}, {0x4F, '3'},
                                                        {0x66, '4'}, {0x6D, '5'}, {0x7D, '6'}, {0x07, '7'},
                                                        {0x7F, '8'}, {0x6F, '9'}, {0x00, ' '}};
    std::string text;
    for (engine::Transform* place : counter.GetTransform().Children()) {
        if (place->GetGameObject().Name() != "Digit") continue;
        unsigned mask = 0;
        for (std::size_t k = 0; k < place->ChildCount(); ++k)
            if (place->GetChild(k)->GetGameObject().ActiveSelf()) mask |= 1u << k;
        char shown = '?';
        for (const auto& [bits, digit] : kDigits)
            if (bits == mask) shown = digit;
        text += shown;
    }
    return text;
}

TEST_F(FarmWiringAtLevelThree, TheCounterSignShowsTheHayGoodsTheCrudeWillMake) {
    engine::GameObject* sell = PlatformScene()->Find("Building_Sell", true);
    ASSERT_NE(sell, nullptr);
    engine::GameObject* counter = sell->FindInChildren("Counter", true);
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->ActiveSelf()) << "the hayloft is open: the counter shows";
    auto& crude = platform->Resolve<GameProfile>()->Buildings[EBuilding::Sell]->CrudeAmount;
    struct Case {
        int crude;
        const char* shown;
    };
    // Five sold hay make one hay goods item.
    for (Case c :
         {Case{0, "   0"}, Case{4, "   0"}, Case{1234, " 246"}, Case{50, "  10"}, Case{49995, "9999"}, Case{35, "   7"},
          Case{44445, "8889"}, Case{60000, "9999"}, Case{1015, " 203"}, Case{2785, " 557"}, Case{3110, " 622"}}) {
        crude.SetValue(c.crude);
        EXPECT_EQ(SignText(*counter), c.shown) << c.crude << " crude";
    }
}

}  // namespace
}  // namespace game
