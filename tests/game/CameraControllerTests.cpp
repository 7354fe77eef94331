/*
 * Checks how the camera controller turns the hero, upgrade levels, avatar, boosts, screens and the
 * buildings zone into distance, damping, priority and offset on three virtual cameras. LevelLerp
 * and LookAhead are static and are tested on plain numbers. The other tests share a fixture that
 * keeps the reactive sources as fields, so a test pushes a value and reads the camera straight
 * after. No frames are pumped here: tweens and the look-ahead move on when a test calls Step with
 * its own time. The fixture keeps the order the controller is used in: settings at creation, then
 * Construct, then Begin.
 */
#include "game/camera/CameraController.h"

#include "core/config/BoostsConfig.h"
#include "core/config/UpgradesConfig.h"
#include "core/profile/GameProfile.h"
#include "farm/buildings/IBuildingsZone.h"

#include "engine/core/GameObject.h"
#include "engine/render/VirtualCamera.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace game;

namespace {

// Tests set inside directly to move the hero in or out of the zone.
struct FakeZone : IBuildingsZone {
    engine::rx::ReactiveProperty<bool> inside{false};
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsHeroInside() const override { return inside; }
};

// The expected t is level / (count - 1), held between 0 and 1: level 2 of 5 gives 2 / 4 = 0.5.
// With one level or none there is no range to divide by, and t is 0.
struct LerpCase {
    int level, count;
    float t;
    // gtest finds this by argument lookup and prints the case in words when it fails, instead of
    // as raw bytes.
    friend void PrintTo(const LerpCase& c, std::ostream* os) {
        *os << "level " << c.level << " of " << c.count << " -> " << c.t;
    }
};
class CameraLevelLerp : public ::testing::TestWithParam<LerpCase> {};
TEST_P(CameraLevelLerp, ClampedAndNeverNaN) {
    float t = CameraController::LevelLerp(GetParam().level, GetParam().count);
    EXPECT_FALSE(std::isnan(t));
    EXPECT_FLOAT_EQ(t, GetParam().t);
}
// Beyond the plain cases: level 9 of 5 is held at 1, level -1 at 0, and counts of 1 and 0 give 0
// whatever the level.
INSTANTIATE_TEST_SUITE_P(Levels, CameraLevelLerp,
                         ::testing::Values(LerpCase{0, 5, 0.0f}, LerpCase{4, 5, 1.0f}, LerpCase{2, 5, 0.5f},
                                           LerpCase{9, 5, 1.0f}, LerpCase{-1, 5, 0.0f}, LerpCase{0, 1, 0.0f},
                                           LerpCase{3, 1, 0.0f}, LerpCase{0, 0, 0.0f}),
                         [](const auto& info) {
                             // gtest needs a unique name for each case; no two cases share both
                             // level and count.
                             return engine::testing::CaseName("level", info.param.level, "of", info.param.count);
                         });

TEST(CameraLookAhead, SidewaysPartFollowsTheAspect) {
    // A quarter turn about y takes +z to +x, so the hero looks to the right of a camera whose yaw
    // is 0.
    glm::quat facingRight = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    glm::vec2 offset(2.0f, 3.0f);
    // 9:16: the sideways look-ahead equals the offset's x.
    auto p916 = CameraController::LookAhead(offset, {540, 960}, 0.0f, facingRight);
    ASSERT_TRUE(p916);
    // The look-ahead comes back relative to the hero's own rotation, so it is turned into world
    // space before its axes are compared.
    glm::vec3 world916 = facingRight * *p916;
    EXPECT_NEAR(world916.x, 2.0f, 1e-4f);
    EXPECT_NEAR(world916.z, 0.0f, 1e-4f);
    // 9:18: 8/9 of it.
    auto p918 = CameraController::LookAhead(offset, {540, 1080}, 0.0f, facingRight);
    // 540/1080 is 0.5 and 540/960 is 0.5625; their ratio is 8/9, so the sideways 2 shrinks to
    // about 1.78.
    EXPECT_NEAR((facingRight * *p918).x, 2.0f * 8.0f / 9.0f, 1e-4f);
    // Facing the camera's forward: the forward part.
    auto fwd = CameraController::LookAhead(offset, {540, 960}, 0.0f, glm::quat(1, 0, 0, 0));
    EXPECT_NEAR(fwd->z, 3.0f, 1e-4f);
}

// Width over height has no value here, so the result is empty and there is no offset to apply.
TEST(CameraLookAhead, ScreenWithoutHeightLeavesTheCameraAsItWas) {
    EXPECT_FALSE(CameraController::LookAhead({1, 1}, {540, 0}, 0.0f, glm::quat(1, 0, 0, 0)));
}

class CameraControllerTest : public ::testing::Test {
protected:
    engine::testing::FramePump pump;
    // Bound from the pump, which therefore has to be declared above it.
    engine::Scene& scene = pump.TestScene();
    std::shared_ptr<GameProfile> profile = std::make_shared<GameProfile>();
    std::shared_ptr<UpgradesConfig> upgrades = std::make_shared<UpgradesConfig>();
    std::shared_ptr<BoostsConfig> boosts = std::make_shared<BoostsConfig>();
    engine::rx::ReactiveProperty<EScreen> screen{EScreen::None};
    engine::rx::Subject<EBoost> boostApplied;
    FakeZone zone;
    // Borrowed: the scene owns the objects, and SetUp fills in these pointers for each test.
    engine::VirtualCamera *platformCam, *shopCam, *islandCam;
    engine::GameObject* hero;
    engine::GameObject* upgradeSpot;
    CameraController* rig;

    engine::VirtualCamera& Cam(const char* name) {
        return scene.CreateGameObject(name).AddComponent<engine::VirtualCamera>();
    }
    void SetUp() override {
        // Five saw levels make level 2 the exact middle of the distance range and level 4 its end.
        upgrades->Upgrades[EUpgrade::SawCount].Levels.resize(5);
        upgrades->Upgrades[EUpgrade::WheelCount].Levels.resize(1);  // one level: no NaN
        // Both properties exist before Construct. Tests change the level with SetValue and don't
        // replace the property, so they reach the one the controller was given.
        for (auto u : {EUpgrade::SawCount, EUpgrade::WheelCount})
            profile->Upgrades[u] = std::make_shared<engine::rx::ReactiveProperty<int>>(0);
        profile->AcitveAvatar.SetValue(EAvatar::Driver);
        boosts->CameraInDuration = 0.2f;
        boosts->CameraInDistanceMultiplier = 0.8f;
        boosts->CameraOutDuration = 0.2f;
        boosts->CameraOutDistanceMultiplier = 1.1f;
        platformCam = &Cam("Platform");
        shopCam = &Cam("Shop");
        islandCam = &Cam("Island");
        hero = &scene.CreateGameObject("Hero");
        upgradeSpot = &scene.CreateGameObject("UpgradeSpot");
        upgradeSpot->GetTransform().SetPosition({4, 0, 2});
        CameraController::Settings s;
        s.upgradeHeroPosition = &upgradeSpot->GetTransform();
        s.tweenTargetAngle = 180;
        s.tweenDuration = 0.1f;
        // Saw levels spread over this range: level 2 of 5 gives 10 + 0.5 * 8 = 14.
        s.distanceMin = 10;
        s.distanceMax = 18;
        s.dampingMin = {1, 1, 1};
        s.dampingMax = {3, 3, 3};
        s.platformCamera = platformCam;
        s.upgradeShopCamera = shopCam;
        s.islandCamera = islandCam;
        s.zone = &zone;
        s.mowerIslandDistance = 7;
        s.lookDirOffset = {1, 2};
        auto& go = scene.CreateGameObject("Rig");
        rig = &go.AddComponent<CameraController>(s);
        CameraController::Sources src;
        src.hero = &hero->GetTransform();
        src.screen = screen.AsObservable();
        src.gameProfile = profile;
        src.upgradesConfig = upgrades;
        src.onBoostApply = boostApplied.AsObservable();
        src.boostsConfig = boosts;
        // A fixed yaw of 0 and a 9:16 screen make the look-ahead equal to lookDirOffset, with no
        // turn or scaling to allow for.
        src.mainCameraYaw = [] { return 0.0f; };
        src.screenSize = [] { return glm::vec2(540, 960); };
        // Construct hands over the sources that Begin starts from, so it comes first. Both are
        // called by hand because no frame runs to do it.
        rig->Construct(src);
        rig->Begin();
    }
};

TEST_F(CameraControllerTest, StartFollowsTheHeroAndEndsWithTheAvatarDistance) {
    EXPECT_EQ(islandCam->Follow(), &hero->GetTransform());
    EXPECT_EQ(platformCam->Follow(), &hero->GetTransform());
    EXPECT_FLOAT_EQ(islandCam->CameraDistance(), 10.0f);  // driver: the minimum
    EXPECT_EQ(islandCam->Damping(), glm::vec3(1, 1, 1));  // one wheel level: the minimum, not NaN
    // The change arrives through the profile's property, with no Step in between; 7 is
    // mowerIslandDistance, which replaces the level's distance.
    profile->AcitveAvatar.SetValue(EAvatar::Mower);
    EXPECT_FLOAT_EQ(islandCam->CameraDistance(), 7.0f);
}

TEST_F(CameraControllerTest, SawCountLevelLerpsTheDistance) {
    profile->Upgrades[EUpgrade::SawCount]->SetValue(4);
    EXPECT_FLOAT_EQ(islandCam->CameraDistance(), 18.0f);
    profile->Upgrades[EUpgrade::SawCount]->SetValue(2);
    EXPECT_FLOAT_EQ(islandCam->CameraDistance(), 14.0f);
}

TEST_F(CameraControllerTest, ZoneAndScreensSetPriorities) {
    zone.inside.SetValue(true);
    EXPECT_EQ(platformCam->Priority(), 10);
    zone.inside.SetValue(false);
    EXPECT_EQ(platformCam->Priority(), 0);
    screen.SetValue(EScreen::Upgrade);
    EXPECT_EQ(shopCam->Priority(), 100);
    // Longer than the 0.1 second tween, so one step brings the hero all the way to the upgrade
    // spot at x = 4.
    rig->Step(0.2f);
    EXPECT_NEAR(hero->GetTransform().Position().x, 4.0f, 1e-4f);
    // Turned by 180 degrees, forward +z becomes -z, so z + 1 is 0. Comparing the direction avoids
    // the two quaternions that describe the same turn.
    EXPECT_NEAR(std::abs((hero->GetTransform().Rotation() * glm::vec3(0, 0, 1)).z + 1.0f), 0.0f, 1e-4f);
    screen.SetValue(EScreen::Map);
    EXPECT_EQ(shopCam->Priority(), 0);
    EXPECT_NEAR(hero->GetTransform().Position().x, 4.0f, 1e-4f);  // stays where the tween left it
}

TEST_F(CameraControllerTest, TwoBoostsInQuickSuccessionGiveOneZoomThatReturns) {
    boostApplied.OnNext(EBoost::BladeSize);
    EXPECT_TRUE(rig->IsBoostPlaying());
    // Half of the 0.2 second zoom-in, so the distance is already below 10 but the zoom is not
    // finished.
    rig->Step(0.1f);
    float mid = islandCam->CameraDistance();
    EXPECT_LT(mid, 10.0f);
    boostApplied.OnNext(EBoost::GatherArea);  // ignored
    // Another 0.8 seconds, well past the zoom in and out. Ending on exactly 10 shows that the
    // second boost did not take the half-zoomed distance as the one to return to.
    for (int i = 0; i < 8; ++i) rig->Step(0.1f);
    EXPECT_FALSE(rig->IsBoostPlaying());
    EXPECT_FLOAT_EQ(islandCam->CameraDistance(), 10.0f);
}

TEST_F(CameraControllerTest, LookAheadWritesTheIslandOffset) {
    rig->Step(0.016f);
    // The hero is unturned, so only the forward part counts: lookDirOffset.y, which is 2.
    EXPECT_NEAR(islandCam->TrackedObjectOffset().z, 2.0f, 1e-4f);
}

}  // namespace
