/*
 * Checks how the motion view moves a rigidbody towards the velocity and look direction it was
 * given. Tests set the targets, pump fixed steps and compare the body's velocity or yaw with what
 * the configured limits allow. Speed changes are judged relative to the facing, so most velocity
 * tests set a look direction first. Gravity is a global setting, switched off for each fixture
 * test and put back afterwards.
 */
#include "hero/control/HeroMotionView.h"

#include "core/config/HeroConfig.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// The hero alone in a world without gravity, so only the view's limits move it.
class HeroMotionViewTest : public ::testing::Test {
protected:
    engine::testing::FramePump pump;
    engine::PhysicsWorld world{pump.App()};
    std::shared_ptr<HeroConfig> config = std::make_shared<HeroConfig>();
    engine::Rigidbody* body = nullptr;
    HeroMotionView* view = nullptr;
    static constexpr float dt = 0.02f;

    void SetUp() override {
        engine::Physics::SetGravity({0, 0, 0});
        // The three limits differ, so the size of a measured change tells which one was applied.
        config->Acceleration = 4;
        config->Deceleration = 10;
        config->Friction = 6;
        config->RotationSmoothTimeSlow = 0.4f;
        config->RotationSmoothTimeFast = 0.1f;
        // The fixed step equals the pumped frame time, so n frames stand for n physics steps and
        // the expected values can be written as limit * n * dt.
        pump.GetTime().SetFixedDeltaTime(dt);
        auto& go = pump.TestScene().CreateGameObject("Hero");
        go.AddComponent<engine::BoxCollider>(glm::vec3(1));
        body = &go.AddComponent<engine::Rigidbody>();
        view = &go.AddComponent<HeroMotionView>(body, config);
    }
    void TearDown() override { engine::Physics::SetGravity({0, -9.81f, 0}); }
    void Step(int n = 1) { pump.Pump(n, dt); }
    float Yaw() const { return HeroMotionView::YawOf(body->Rotation() * glm::vec3(0, 0, 1)); }
};

TEST_F(HeroMotionViewTest, SpeedsUpForwardAtTheAccelerationLimit) {
    view->SetTargetLookDir({0, 0, 1});
    view->SetTargetVelocity({0, 0, 5});
    Step(10);
    // 4 * 10 * 0.02 = 0.8. The next 100 steps would reach 8.8 if the target of 5 did not cap the
    // speed.
    EXPECT_NEAR(body->Velocity().z, 4 * 10 * dt, 1e-3f);
    Step(100);
    EXPECT_NEAR(body->Velocity().z, 5.0f, 1e-3f);  // never beyond the target
}

TEST_F(HeroMotionViewTest, BrakesAtTheDecelerationLimitAndSidewaysAtFriction) {
    view->SetTargetLookDir({0, 0, 1});
    body->SetVelocity({3, 0, 5});
    Step(1);  // joins the world with that velocity
    view->SetTargetVelocity({0, 0, 0});
    // Read after the joining step, since that step may already have changed the velocity. From
    // here z should lose 10 * 5 * 0.02 = 1.0 and x, sideways to the facing, 0.6.
    glm::vec3 before = body->Velocity();
    Step(5);
    glm::vec3 after = body->Velocity();
    EXPECT_NEAR(before.z - after.z, 10 * 5 * dt, 1e-3f);
    EXPECT_NEAR(before.x - after.x, 6 * 5 * dt, 1e-3f);
}

TEST_F(HeroMotionViewTest, GoingBackwardRelativeToTheFacingBrakesWithDeceleration) {
    view->SetTargetLookDir({0, 0, 1});
    view->SetTargetVelocity({0, 0, -5});
    Step(3);
    // The body starts at rest but is pulled against its facing, so the limit is 10 and gives -0.6;
    // the acceleration limit of 4 would give only -0.24.
    EXPECT_NEAR(body->Velocity().z, -10 * 3 * dt, 1e-3f);
}

TEST_F(HeroMotionViewTest, NeverChangesTheVerticalVelocity) {
    body->SetVelocity({0, 2, 0});
    view->SetTargetVelocity({0, 0, 0});
    Step(5);
    EXPECT_NEAR(body->Velocity().y, 2.0f, 1e-4f);
}

TEST_F(HeroMotionViewTest, TurnsTheShortWayFasterWithAFullPush) {
    view->SetTargetLookDir({-1, 0, 0});  // yaw 270: the short way is -90
    view->SetCanRotate(true);
    view->SetRotationSpeed_01(1.0f);
    Step(5);
    float fast = Yaw();
    // Yaw starts at 0 and wraps at 360, so the short turn to 270 shows as a value just under 360.
    // The long way would start with small angles.
    EXPECT_GT(fast, 180.0f);  // went through 360, not through 90
    EXPECT_LT(fast, 360.0f);
}

TEST_F(HeroMotionViewTest, ALightTouchTurnsSlowerThanAFullPush) {
    view->SetTargetLookDir({1, 0, 0});
    view->SetCanRotate(true);
    view->SetRotationSpeed_01(0.0f);
    Step(5);
    float slow = Yaw();
    EXPECT_GT(slow, 0.0f);
    EXPECT_LT(slow, 90.0f);
    float v = 0, cur = 0;
    // Repeats the five steps by hand with the fast smooth time of 0.1, carrying v from step to
    // step. The view, with rotation speed 0, must lag behind this result.
    for (int i = 0; i < 5; ++i) cur = HeroMotionView::SmoothDampAngleStep(cur, 90, v, 0.1f, 10000, dt);
    EXPECT_GT(cur, slow);
}

TEST_F(HeroMotionViewTest, WithoutRotateTheFacingStaysAndTiltIsRemoved) {
    body->SetRotation(glm::quat(glm::radians(glm::vec3(20, 45, 10))));
    body->SetAngularVelocity({1, 1, 1});
    Step(1);
    glm::vec3 up = body->Rotation() * glm::vec3(0, 1, 0);
    // An up vector with y = 1 means that neither pitch nor roll is left after a single step.
    EXPECT_NEAR(up.y, 1.0f, 1e-4f);
    EXPECT_EQ(body->AngularVelocity(), glm::vec3(0.0f));
}

TEST(HeroMotionSmoothing, SmoothTimeBlendsBetweenSlowAndFast) {
    // Each run needs its own velocity variable starting at 0, because the step updates it and
    // would otherwise pass the first run's speed to the second.
    float vSlow = 0, vFast = 0;
    float slow = HeroMotionView::SmoothDampAngleStep(0, 90, vSlow, 0.4f, 10000, 0.02f);
    float fast = HeroMotionView::SmoothDampAngleStep(0, 90, vFast, 0.1f, 10000, 0.02f);
    EXPECT_GT(fast, slow);
    EXPECT_GT(slow, 0.0f);
    EXPECT_LT(fast, 90.0f);
}

}  // namespace
