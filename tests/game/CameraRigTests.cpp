/*
 * Runs the built camera rig with a real camera and brain on the frame pump, to see where the
 * picture ends up when the hero jumps. The controller gets its sources through Construct before
 * the first frame, and from then on the pumped frames drive it. The look point is found by going
 * forward from the camera by the island camera's distance.
 */
#include "game/camera/CameraRigPrefab.h"

#include "core/config/BoostsConfig.h"
#include "core/config/UpgradesConfig.h"
#include "core/profile/GameProfile.h"
#include "game/camera/CameraController.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

TEST(CameraRigTest, IslandCameraFollowsTheHeroAndTeleportsCut) {
    engine::testing::FramePump pump;
    engine::Camera camera;
    engine::CameraBrain brain(pump.App(), camera);
    auto& scene = pump.TestScene();
    auto& hero = scene.CreateGameObject("Hero");
    auto& rig = CameraRigPrefab::Build(scene);
    auto* controller = rig.GetComponent<CameraController>();
    CameraController::Sources s;
    s.hero = &hero.GetTransform();
    s.gameProfile = std::make_shared<GameProfile>();
    s.upgradesConfig = std::make_shared<UpgradesConfig>();
    s.boostsConfig = std::make_shared<BoostsConfig>();
    s.screenSize = [] { return glm::vec2(540, 960); };
    // A fixed step, so the damping does not depend on how fast the test runs.
    s.deltaTime = [] { return 1.0f / 60.0f; };
    controller->Construct(s);
    pump.Pump(2);
    auto* island = rig.FindInChildren("IslandCamera")->GetComponent<engine::VirtualCamera>();
    EXPECT_EQ(brain.Live(), island);
    glm::vec3 look = camera.Position() + camera.Forward() * island->CameraDistance();
    EXPECT_NEAR(look.x, 0.0f, 0.1f);
    // One frame after a 50 unit jump the camera must still be short of x = 45, or there is no lag
    // for the cut to remove.
    hero.GetTransform().SetPosition({50, 0, 0});
    pump.Pump(1);
    EXPECT_LT(camera.Position().x, 45.0f);  // damped: lags behind
    // Called before the frame that should cut; that next frame then drops the damping and lands on
    // the hero.
    controller->SetPrevStateInvalid();
    pump.Pump(1);
    look = camera.Position() + camera.Forward() * island->CameraDistance();
    EXPECT_NEAR(look.x, 50.0f, 1.5f);  // cut (the look-ahead may shift it a little)
}

}  // namespace
