// Employees in the game as main starts it, from a prepared save (the henhouse bought, hay in the
// hayloft, one employee bought): the employee runs from the hayloft to the henhouse with hay, and
// the henhouse's crude rises with nobody else carrying.

#include "core/profile/GameProfile.h"
#include "farm/employees/EmployeeFSM.h"
#include "farm/employees/EmployeeFacade.h"
#include "game/GameMain.h"
#include "game/scenes/GameScenes.h"
#include "tests/app/game_run_fixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

// Every building not bought and empty, except the ones given.
std::string Buildings(bool henhouseBought, int hayloftHay) {
    std::string values;
    for (int type = 1; type <= 13; ++type) {
        if (type > 1) values += ",";
        const bool bought = type == 9 && henhouseBought;
        const int product = type == 8 ? hayloftHay : 0;
        values += std::string(R"({"IsBought":{"value":)") + (bought ? "true" : "false") +
                  R"(},"RemainToBuy":{"value":0},"CrudeAmount":{"value":0},"ProductAmount":{"value":)" +
                  std::to_string(product) + "}}";
    }
    return R"({"Keys":[1,2,3,4,5,6,7,8,9,10,11,12,13],"Values":[)" + values + "]}";
}

// Upgrade levels 0, with EmployeeCount (17) at `employees`.
std::string Upgrades(int employees) {
    std::string values;
    for (int type = 1; type <= 18; ++type)
        values += std::string(type > 1 ? "," : "") + R"({"value":)" + std::to_string(type == 17 ? employees : 0) + "}";
    return R"({"Keys":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18],"Values":[)" + values + "]}";
}

class EmployeeRun : public GameRunFixture {
protected:
    void SetUp() override {
        prefs.SetInt("GameProfile_LevelNumber", 1);
        prefs.SetInt("GameProfile_MaxLevelReached", 3);
        prefs.SetString("GameProfile_Buildings", Buildings(true, 6));
        prefs.SetString("GameProfile_Upgrades", Upgrades(1));
        ASSERT_NO_FATAL_FAILURE(StartGame());
        scene = PlatformScene();
        ASSERT_NE(scene, nullptr);
        platform = GameScenes::SceneContainer(pump.App(), game->Config().Scenes->Platform);
        profile = platform->Resolve<GameProfile>();
    }
    int Crude() { return profile->Buildings[EBuilding::Henhouse]->CrudeAmount.Value(); }
    int HayloftHay() { return profile->Buildings[EBuilding::Hayloft]->ProductAmount.Value(); }

    engine::Scene* scene = nullptr;
    engine::di::Container* platform = nullptr;
    std::shared_ptr<GameProfile> profile;
};

TEST_F(EmployeeRun, OneEmployeeCarriesHayFromTheHayloftToTheHenhouse) {
    engine::GameObject* pool = scene->Find("EmployeePool", true);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->GetComponentsInChildren<EmployeeFacade>(true).size(), 1u);
    const int before = Crude();
    ASSERT_TRUE(pump.PumpUntil([&] { return Crude() > before; }, 60 * 60)) << "hayloft " << HayloftHay();
    EXPECT_LT(HayloftHay(), 6);
}

}  // namespace
}  // namespace game
