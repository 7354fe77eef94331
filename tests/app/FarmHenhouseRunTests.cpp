// The henhouse in the game as main starts it: bought from the first sales, fed with the hayloft's
// hay by the farmer, its hens walk to their feed points, and after the tutorial's short first
// period its eggs go into the farmer's saved backpack.

#include "core/profile/BuildingProfile.h"
#include "core/profile/GameProfile.h"
#include "farm/animals/AnimalFacade.h"
#include "farm/buildings/FarmBuildingBase.h"
#include "farm/buildings/IBuildingDemand.h"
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

class HenhouseRun : public GameRunFixture {
protected:
    void SetUp() override {
        // A player who reached the third island: the hayloft and the henhouse are open.
        prefs.SetInt("GameProfile_LevelNumber", 1);
        prefs.SetInt("GameProfile_MaxLevelReached", 3);
        ASSERT_NO_FATAL_FAILURE(StartGame());
        scene = PlatformScene();
        ASSERT_NE(scene, nullptr);
        hero = scene->Find(HeroPrefab::Name, true);
        ASSERT_NE(hero, nullptr);
        facade = hero->GetComponent<HeroFacade>();
        platform = GameScenes::SceneContainer(pump.App(), game->Config().Scenes->Platform);
        profile = platform->Resolve<GameProfile>();
        henhouse = scene->Find("Building_Henhouse", true);
        ASSERT_NE(henhouse, nullptr);
    }

    Zone* ZoneNamed(engine::GameObject& root, const std::string& name) {
        for (Zone* zone : root.GetComponentsInChildren<Zone>(true))
            if (zone->GetGameObject().Name() == name) return zone;
        return nullptr;
    }
    void StandIn(Zone& zone) {
        const glm::vec3 at = zone.GetTransform().Position();
        hero->GetTransform().SetPosition({at.x, 0.0f, at.z});
    }
    BuildingProfile& Henhouse() { return *profile->Buildings[EBuilding::Henhouse]; }

    engine::Scene* scene = nullptr;
    engine::GameObject* hero = nullptr;
    engine::GameObject* henhouse = nullptr;
    HeroFacade* facade = nullptr;
    engine::di::Container* platform = nullptr;
    std::shared_ptr<GameProfile> profile;
};

TEST_F(HenhouseRun, TheFarmerBuysFeedsAndEmptiesTheHenhouseIntoTheSavedBackpack) {
    ASSERT_LT(static_cast<int>(profile->Tutorial->MetaTutorStep), static_cast<int>(EMetaTutorStep::WaitForEgg));
    FarmBuildingBase* building = henhouse->GetComponent<FarmBuildingBase>();
    ASSERT_NE(building, nullptr);
    // Unlocked by the level: the first hen walks (the animal upgrade's level 0 is one hen).
    EXPECT_EQ(building->ActiveAnimals(), 1);
    EXPECT_FALSE(Henhouse().IsBought.Value());
    EXPECT_FALSE(ZoneNamed(*henhouse, "LoadZone")->GetGameObject().ActiveInHierarchy());

    // The first sales pay for it.
    profile->SoftCurrency.SetValue(game->Config().Farm->BuildingConfigs.at(EBuilding::Henhouse).Price);
    profile->AcitveAvatar.SetValue(EAvatar::Farmer);
    platform->Resolve<IHayloftFacade>()->Load(3);
    pump.Pump(3);
    ASSERT_NE(facade->FarmerBackpack(), nullptr);

    StandIn(*ZoneNamed(*scene->Find("Building_Hayloft", true), "Zone"));
    ASSERT_TRUE(pump.PumpUntil([&] { return profile->FarmerBackpackContent[EGoods::Hay] == 3; }, 60 * 10));

    StandIn(*ZoneNamed(*henhouse, "Zone"));
    ASSERT_TRUE(pump.PumpUntil([&] { return Henhouse().IsBought.Value(); }, 60 * 10));
    EXPECT_EQ(profile->SoftCurrency.Value(), 0);
    EXPECT_TRUE(ZoneNamed(*henhouse, "LoadZone")->GetGameObject().ActiveInHierarchy());

    StandIn(*ZoneNamed(*henhouse, "LoadZone"));
    ASSERT_TRUE(pump.PumpUntil([&] { return Henhouse().CrudeAmount.Value() == 3; }, 60 * 10));
    EXPECT_EQ(profile->FarmerBackpackContent[EGoods::Hay], 0);

    // The hen walks to its feed point and eats while the tutorial's 3 s period runs.
    AnimalFacade* hen = henhouse->GetComponentInChildren<AnimalFacade>(false);
    ASSERT_NE(hen, nullptr);
    EXPECT_TRUE(pump.PumpUntil([&] { return hen->State() == EAnimalState::Eat; }, 60 * 3));
    ASSERT_TRUE(pump.PumpUntil([&] { return Henhouse().ProductAmount.Value() >= 1; }, 60 * 5));
    // One hen eats one hay a period.
    EXPECT_EQ(Henhouse().CrudeAmount.Value(), 2);

    StandIn(*ZoneNamed(*henhouse, "UnloadZone"));
    ASSERT_TRUE(pump.PumpUntil([&] { return profile->FarmerBackpackContent[EGoods::Egg] >= 1; }, 60 * 5));
    EXPECT_EQ(Henhouse().ProductAmount.Value(), 0);
    EXPECT_TRUE(facade->FarmerBackpack()->HasGoods(EGoods::Egg));
}

}  // namespace
}  // namespace game
