// The switch line at the bridge's farm end and the bridge's side walls, in the running game.

#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "game/GameMain.h"
#include "game/scenes/GameScenes.h"
#include "hero/avatars/HeroAvatarFarmerSwitcher.h"
#include "hero/prefab/HeroPrefab.h"
#include "tests/app/game_run_fixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"

#include <gtest/gtest.h>

#include <SDL_keyboard.h>

namespace game {
namespace {

// Starts a game without seeding any preferences, brings the hero to one side of the switch line
// and reads the resulting avatar from the profile. One test crosses with held keys; others place
// the hero and call the line's handler themselves, so the side it stands on decides: at z -6 it
// becomes the farmer, at z -1 the earlier avatar returns. StartAvatar carries that earlier avatar
// between the two switches. The wall test only changes the avatar and measures the gap.
class FarmerSwitch : public GameRunFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartGame());
        platform = PlatformScene();
        ASSERT_NE(platform, nullptr);
        hero = platform->Find(HeroPrefab::Name, true);
        ASSERT_NE(hero, nullptr);
        profile = GameScenes::SceneContainer(pump.App(), game->Config().Scenes->Platform)->Resolve<GameProfile>();
    }
    // The half second after the release lets the hero settle before a test reads its position.
    void Hold(SDL_Scancode key, double seconds) {
        Key(key, true);
        pump.PumpSeconds(seconds);
        Key(key, false);
        pump.PumpSeconds(0.5);
    }
    engine::Scene* platform = nullptr;
    engine::GameObject* hero = nullptr;
    std::shared_ptr<GameProfile> profile;
};

TEST_F(FarmerSwitch, CrossingTowardsTheFarmMakesTheFarmerAndCrossingBackReturnsTheVehicle) {
    const EAvatar start = profile->AcitveAvatar.Value();  // the walking mower in a new game
    ASSERT_NE(start, EAvatar::Farmer);
    Hold(SDL_SCANCODE_S, 2.5);
    // Shows first that the hero got far enough, so a failed avatar check below points at the
    // switch and not at the drive.
    ASSERT_LT(hero->GetTransform().Position().z, -4.1f);
    EXPECT_EQ(profile->AcitveAvatar.Value(), EAvatar::Farmer);
    EXPECT_EQ(profile->StartAvatar, start);
    Hold(SDL_SCANCODE_S, 1.0);  // walking on in the farm changes nothing
    EXPECT_EQ(profile->AcitveAvatar.Value(), EAvatar::Farmer);
    // Longer than the 3.5 seconds spent going down, so the hero passes the line again.
    Hold(SDL_SCANCODE_W, 6.0);
    EXPECT_GT(hero->GetTransform().Position().z, -3.0f) << hero->GetTransform().Position().z;
    EXPECT_EQ(profile->AcitveAvatar.Value(), start);
}

TEST_F(FarmerSwitch, LeavingTheLineTwiceOnOneSideChangesNothingTheSecondTime) {
    auto* line = platform->Find("FarmerSwitchLine", true)->GetComponent<HeroAvatarFarmerSwitcher>();
    ASSERT_NE(line, nullptr);
    profile->AcitveAvatar.SetValue(EAvatar::Driver);
    hero->GetTransform().SetPosition({0, 0, -6});
    line->OnLineLeft();
    // The avatar is already the farmer here. Storing it again would overwrite Driver in
    // StartAvatar and lose the way back.
    line->OnLineLeft();
    EXPECT_EQ(profile->AcitveAvatar.Value(), EAvatar::Farmer);
    EXPECT_EQ(profile->StartAvatar, EAvatar::Driver);
    hero->GetTransform().SetPosition({0, 0, -1});
    line->OnLineLeft();
    line->OnLineLeft();
    EXPECT_EQ(profile->AcitveAvatar.Value(), EAvatar::Driver);
}

TEST_F(FarmerSwitch, ATravelAsTheFarmerRestoresTheStoredAvatar) {
    auto* line = platform->Find("FarmerSwitchLine", true)->GetComponent<HeroAvatarFarmerSwitcher>();
    profile->AcitveAvatar.SetValue(EAvatar::Driver);
    hero->GetTransform().SetPosition({0, 0, -6});
    line->OnLineLeft();
    ASSERT_EQ(profile->AcitveAvatar.Value(), EAvatar::Farmer);
    auto level = GameScenes::SceneContainer(pump.App(), game->Config().Scenes->Main)->Resolve<IGcLevel>();
    // The hero still stands on the farm side and no frame is pumped, so the avatar has to be
    // restored by the time this call returns.
    level->GoToIsland(2);
    EXPECT_EQ(profile->AcitveAvatar.Value(), EAvatar::Driver);
}

TEST_F(FarmerSwitch, BridgeWallsStandTheAvatarsWidthApart) {
    engine::GameObject* borders = platform->Find("BridgeBorders", true);
    ASSERT_NE(borders, nullptr);
    // Signed distance along local x, so child 1 must be the wall on the greater x; swapped
    // children would give a negative width.
    auto width = [&] {
        auto& kids = borders->GetTransform();
        return kids.GetChild(1)->LocalPosition().x - kids.GetChild(0)->LocalPosition().x;
    };
    profile->AcitveAvatar.SetValue(EAvatar::Driver);
    EXPECT_NEAR(width(), 4.4f, 1e-4f);  // the driver's: the bridge's own width
    profile->AcitveAvatar.SetValue(EAvatar::Mower);
    EXPECT_NEAR(width(), 2.8f, 1e-4f);
    // Coming from the mower's 2.8, the farmer has to widen the gap; straight after the driver, 4.4
    // would pass without any change.
    profile->AcitveAvatar.SetValue(EAvatar::Farmer);
    EXPECT_NEAR(width(), 4.4f, 1e-4f);
}

}  // namespace
}  // namespace game
