// The farmer's backpack in the game as main starts it: the farmer at the hayloft takes its hay
// into the swaying backpack, the saved content follows, and a saved backpack is back one frame
// after the farmer's backpack starts.

#include "core/profile/GameProfile.h"
#include "farm/buildings/Zone.h"
#include "farm/hayloft/IHayloftFacade.h"
#include "game/GameMain.h"
#include "game/scenes/GameScenes.h"
#include "hero/avatars/IFarmerBackpack.h"
#include "hero/facade/HeroFacade.h"
#include "hero/prefab/HeroPrefab.h"
#include "tests/app/game_run_fixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Seeds the preference store, starts the game, then keeps the hero, its facade, the platform
// scene's container and the profile for the tests. Seeding has to come before StartGame so that
// the game starts from those values; a derived fixture adds its own keys through Seed. The tests
// change the profile or move the hero, pump frames so the game can react, and compare the backpack
// behind the facade with the content in the profile.
class FarmerBackpackRun : public GameRunFixture {
protected:
    void SetUp() override {
        // A player who reached the third island, so the hayloft is open.
        prefs.SetInt("GameProfile_LevelNumber", 1);
        prefs.SetInt("GameProfile_MaxLevelReached", 3);
        Seed();
        ASSERT_NO_FATAL_FAILURE(StartGame());
        scene = PlatformScene();
        ASSERT_NE(scene, nullptr);
        hero = scene->Find(HeroPrefab::Name, true);
        ASSERT_NE(hero, nullptr);
        facade = hero->GetComponent<HeroFacade>();
        platform = GameScenes::SceneContainer(pump.App(), game->Config().Scenes->Platform);
        profile = platform->Resolve<GameProfile>();
    }
    virtual void Seed() {}

    engine::Scene* scene = nullptr;
    engine::GameObject* hero = nullptr;
    HeroFacade* facade = nullptr;
    engine::di::Container* platform = nullptr;
    std::shared_ptr<GameProfile> profile;
};

TEST_F(FarmerBackpackRun, TheFarmerAtTheHayloftTakesItsHayIntoTheSavedBackpack) {
    platform->Resolve<IHayloftFacade>()->Load(3);
    profile->AcitveAvatar.SetValue(EAvatar::Farmer);
    // The backpack is reached through the facade only after the avatar change has had frames to
    // take effect.
    pump.Pump(3);
    ASSERT_NE(facade->FarmerBackpack(), nullptr);
    engine::GameObject* hayloft = scene->Find("Building_Hayloft", true);
    ASSERT_NE(hayloft, nullptr);
    Zone* zone = hayloft->GetComponentInChildren<Zone>(true);
    ASSERT_NE(zone, nullptr);
    const glm::vec3 at = zone->GetTransform().Position();
    hero->GetTransform().SetPosition({at.x, 0.0f, at.z});
    // Waits at most 600 frames and stops on the first one where the profile holds exactly the
    // three loaded above.
    EXPECT_TRUE(pump.PumpUntil([&] { return profile->FarmerBackpackContent[EGoods::Hay] == 3; }, 60 * 10));
    EXPECT_EQ(facade->FarmerBackpack()->Count(), 3);
    EXPECT_TRUE(facade->FarmerBackpack()->HasGoods(EGoods::Hay));
    EXPECT_FALSE(facade->FarmerBackpack()->IsEmpty().Value());
}

class FarmerBackpackRestart : public FarmerBackpackRun {
protected:
    void Seed() override {
        // Keys and values pair by position: key 1 (hay) has 3 and key 2 (egg) has 1, the rest
        // none.
        prefs.SetString("GameProfile_FarmerBackpackContent", R"({"Keys":[1,2,3,4,5,6,7],"Values":[3,1,0,0,0,0,0]})");
    }
};

TEST_F(FarmerBackpackRestart, TheSavedGoodsAreBackOneFrameAfterTheBackpackStarts) {
    ASSERT_EQ(profile->FarmerBackpackContent[EGoods::Hay], 3);
    profile->AcitveAvatar.SetValue(EAvatar::Farmer);
    ASSERT_TRUE(pump.PumpUntil([&] { return facade->FarmerBackpack() != nullptr; }, 5));
    // 3 hay and 1 egg make 4. This is a second wait because the backpack can exist before its
    // goods are back.
    EXPECT_TRUE(pump.PumpUntil([&] { return facade->FarmerBackpack()->Count() == 4; }, 5));
    EXPECT_TRUE(facade->FarmerBackpack()->HasGoods(EGoods::Egg));
    // Refilling must not count the goods as newly taken, which would double the saved amounts to 6
    // and 2.
    EXPECT_EQ(profile->FarmerBackpackContent[EGoods::Hay], 3);
    EXPECT_EQ(profile->FarmerBackpackContent[EGoods::Egg], 1);
}

}  // namespace
}  // namespace game
