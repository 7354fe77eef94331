/*
 * Drives virtual cameras through whole frames and checks where the real camera ends up. The brain
 * picks the live virtual camera by priority and writes its pose to the shared Camera, blending
 * when the choice changes. Following a target adds an offset, a distance and optional damping, so
 * the tests step time by fixed amounts to make the positions predictable.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class VirtualCameraTest : public ::testing::Test {
protected:
    // Members are built in declaration order, and the brain takes both the application and the
    // camera, so those two must stay above it.
    engine::testing::FramePump pump;
    Camera camera;
    CameraBrain brain{pump.App(), camera};
    Scene& scene = pump.TestScene();

    VirtualCamera& Make(int priority, glm::vec3 at) {
        GameObject& go = scene.CreateGameObject("Cam");
        go.GetTransform().SetPosition(at);
        auto& cam = go.AddComponent<VirtualCamera>();
        cam.SetPriority(priority);
        return cam;
    }
};

TEST_F(VirtualCameraTest, HighestPriorityIsShownAndChangesBlend) {
    VirtualCamera& low = Make(0, {0, 0, 0});
    VirtualCamera& high = Make(10, {10, 0, 0});
    pump.Pump(1, 0.1);
    EXPECT_EQ(brain.Live(), &high);
    EXPECT_FLOAT_EQ(camera.Position().x, 10.0f);
    brain.SetBlendTime(1.0f);
    low.SetPriority(100);
    pump.Pump(5, 0.1);
    EXPECT_EQ(brain.Live(), &low);
    EXPECT_TRUE(brain.IsBlending());
    // Five steps of 0.1 s are half of the 1 s blend, and the easing passes through the midpoint
    // there: halfway from x = 10 to x = 0 is 5.
    EXPECT_NEAR(camera.Position().x, 5.0f, 1e-4f);  // half way, eased
    pump.Pump(5, 0.1);
    EXPECT_FALSE(brain.IsBlending());
    EXPECT_FLOAT_EQ(camera.Position().x, 0.0f);
}

TEST_F(VirtualCameraTest, FollowFramesTheTargetAtTheDistanceWithOffsetInTargetFrame) {
    GameObject& hero = scene.CreateGameObject("Hero");
    hero.GetTransform().SetPosition({5, 0, 5});
    hero.GetTransform().SetEulerAngles({0, 90, 0});  // forward is +x
    VirtualCamera& cam = Make(10, {0, 0, 0});
    cam.SetFollow(&hero.GetTransform());
    cam.SetCameraDistance(4);
    // The hero's yaw of 90 degrees turns this local offset into (2, 0, 0) in the world, moving the
    // tracked point from (5, 0, 5) to (7, 0, 5).
    cam.SetTrackedObjectOffset({0, 0, 2});  // two units ahead of the hero
    pump.Pump(1);
    // The camera looks along +z from 4 units behind the tracked point (7, 0, 5).
    EXPECT_NEAR(camera.Position().x, 7.0f, 1e-4f);
    EXPECT_NEAR(camera.Position().z, 1.0f, 1e-4f);
}

TEST_F(VirtualCameraTest, DampingLagsAndAnInvalidStateCuts) {
    GameObject& hero = scene.CreateGameObject("Hero");
    VirtualCamera& cam = Make(10, {0, 0, 0});
    cam.SetFollow(&hero.GetTransform());
    // With no distance the camera sits on the tracked point, so its x can be compared directly
    // with the hero's.
    cam.SetCameraDistance(0);
    cam.SetDamping({1, 1, 1});
    // This frame settles the camera on the hero at the origin, giving the damping a previous state
    // to lag from.
    pump.Pump(1, 0.1);
    hero.GetTransform().SetPosition({10, 0, 0});
    pump.Pump(1, 0.1);
    float x = camera.Position().x;
    EXPECT_GT(x, 0.0f);
    EXPECT_LT(x, 10.0f);
    EXPECT_NEAR(x, 10.0f * VirtualCamera::DampFactor(1.0f, 0.1f), 1e-4f);
    cam.SetPreviousStateInvalid();
    pump.Pump(1, 0.1);
    EXPECT_FLOAT_EQ(camera.Position().x, 10.0f);
}

TEST(VirtualCameraDamp, ZeroTimeFollowsAtOnceAndNeverOvershoots) {
    EXPECT_FLOAT_EQ(VirtualCamera::DampFactor(0.0f, 0.016f), 1.0f);
    // The damping time is the time needed to cover 99% of the gap, so a step of 2 s with a damping
    // of 2 s gives 0.99.
    EXPECT_NEAR(VirtualCamera::DampFactor(2.0f, 2.0f), 0.99f, 1e-4f);
    EXPECT_LE(VirtualCamera::DampFactor(0.1f, 10.0f), 1.0f);
}

}  // namespace
