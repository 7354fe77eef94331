/*
 * Checks how a steer vector becomes movement of a rigid body. The mover reads the steer in
 * SteerTick and ramps its speed rate in PhysicsStep, while the animator handler collects root
 * motion from AnimatorMove and publishes it as a velocity once per physics step. Some tests call
 * these steps by hand to count them exactly; others pump whole frames and look at the body. The
 * last test covers the farmer's controller alone, which turns a stick into such a steer vector.
 */
#include "core/config/FarmConfig.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "hero/walkers/ActorAnimator.h"
#include "hero/walkers/ActorAnimatorHandler.h"
#include "hero/walkers/ActorMover.h"
#include "hero/walkers/FarmerController.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace game {
namespace {

// A controller whose steer is set by hand. It starts active, so the mover obeys it at once, and a
// test can switch it off in the middle of a walk.
class ManualSteer final : public IActorController {
public:
    glm::vec3 Steer() const override { return steer; }
    engine::rx::ReactiveProperty<bool>& IsMoving() override { return moving; }
    engine::rx::ReactiveProperty<bool>& IsActive() override { return active; }
    glm::vec3 steer{0.0f};
    engine::rx::ReactiveProperty<bool> moving{false};
    engine::rx::ReactiveProperty<bool> active{true};
};

// Serves as the fixed physics step and, in most tests, as the pumped frame too, so that one frame
// matches one physics step.
constexpr float kStep = 0.02f;
constexpr float kWalkSpeed = 2.0f;

// A walker alone in a world without gravity: only its root motion moves it.
class ActorWalker : public ::testing::Test {
protected:
    void SetUp() override {
        // Gravity is global to the process, so TearDown has to put it back or later tests in the
        // same run would be weightless.
        engine::Physics::SetGravity({0, 0, 0});
        pump.GetTime().SetFixedDeltaTime(kStep);
        config->BuyerMoveAnimationSpeed = kWalkSpeed;
        // Half a second at 0.02 s a step is 25 steps from rest to full speed; the ramp test counts
        // on this.
        config->BuyerTimeToMaxSpeed = 0.5f;
        engine::GameObject& go = pump.TestScene().CreateGameObject("Walker");
        go.AddComponent<engine::BoxCollider>(glm::vec3(0.6f, 1.6f, 0.6f));
        body = &go.AddComponent<engine::Rigidbody>();
        handler = &go.AddComponent<ActorAnimatorHandler>(kWalkSpeed);
        handler->Animator().AddState("Walk");
        handler->Animator().AddState("Push");
        // The game object owns the handler, so the animator gets a pointer without ownership and
        // cannot delete the component a second time.
        animator = std::make_shared<ActorAnimator>(
            std::shared_ptr<IActorAnimatorHandler>(std::shared_ptr<void>(), handler), nullptr);
        animator->Initialize();
        mover = &go.AddComponent<ActorMover>();
        mover->Construct(steer, animator, config, body);
    }
    void TearDown() override {
        animator->Dispose();
        engine::Physics::SetGravity({0, -9.81f, 0});
    }
    // Turns the forward axis +z by the body's rotation and measures its angle in the ground plane:
    // facing +z gives 0 degrees, facing +x gives 90.
    float Yaw() const {
        const glm::vec3 f = body->Rotation() * glm::vec3(0, 0, 1);
        return glm::degrees(std::atan2(f.x, f.z));
    }

    engine::testing::FramePump pump;
    engine::PhysicsWorld world{pump.App()};
    std::shared_ptr<FarmConfig> config = std::make_shared<FarmConfig>();
    std::shared_ptr<ManualSteer> steer = std::make_shared<ManualSteer>();
    std::shared_ptr<ActorAnimator> animator;
    engine::Rigidbody* body = nullptr;
    ActorAnimatorHandler* handler = nullptr;
    ActorMover* mover = nullptr;
};

TEST_F(ActorWalker, AShortSteerAsksForSpeedWithoutTurning) {
    // A steer this short stays below what allows turning, yet it still scales the speed: 0.05 * 2
    // = 0.1 units per second.
    steer->steer = {0.05f, 0, 0};
    mover->SteerTick();
    EXPECT_FALSE(mover->CanRotate());
    EXPECT_FLOAT_EQ(mover->TargetVelocity(), 0.05f * kWalkSpeed);
    pump.Pump(30, kStep);
    EXPECT_NEAR(Yaw(), 0.0f, 1e-3f);
    EXPECT_GT(body->Position().z, 0.0f);  // walks on, slowly, the way it faces
}

TEST_F(ActorWalker, TheSpeedRateRampsUpAndDownInTimeToMaxSpeed) {
    steer->steer = {0, 0, 1};
    mover->SteerTick();
    // 24 steps cover 0.48 s of the 0.5 s ramp, so the rate must still be short of 1.
    for (int i = 0; i < 24; ++i) mover->PhysicsStep(kStep);
    EXPECT_LT(mover->SpeedRate(), 1.0f);
    mover->PhysicsStep(kStep);  // 25 steps of 0.02 s: 0.5 s
    EXPECT_NEAR(mover->SpeedRate(), 1.0f, 1e-5f);
    mover->PhysicsStep(kStep);
    EXPECT_NEAR(mover->SpeedRate(), 1.0f, 1e-5f);  // never beyond

    steer->steer = glm::vec3(0.0f);
    // The mover takes in the new steer here; the steps after it only move the rate towards that
    // target.
    mover->SteerTick();
    for (int i = 0; i < 24; ++i) mover->PhysicsStep(kStep);
    EXPECT_GT(mover->SpeedRate(), 0.0f);
    mover->PhysicsStep(kStep);
    EXPECT_NEAR(mover->SpeedRate(), 0.0f, 1e-5f);
}

TEST_F(ActorWalker, GoingInactiveStopsAtOnceAndKeepsTheFacing) {
    steer->steer = {1, 0, 0};
    pump.Pump(60, kStep);
    // Makes sure the walker is really moving, as the checks for a sudden stop would otherwise
    // prove nothing.
    ASSERT_GT(body->Velocity().x, 0.5f * kWalkSpeed);
    const float facing = Yaw();
    EXPECT_NEAR(facing, 90.0f, 1.0f);

    // The change reaches the mover inside SetValue, so the checks below need no pumped frame. The
    // steer still points along +x, and the ten later frames show that it no longer has any effect.
    steer->active.SetValue(false);
    EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));  // in the same frame
    EXPECT_FLOAT_EQ(mover->SpeedRate(), 0.0f);
    EXPECT_FALSE(mover->CanRotate());
    const glm::vec3 at = body->Position();
    pump.Pump(10, kStep);
    EXPECT_NEAR(glm::length(body->Position() - at), 0.0f, 1e-4f);
    EXPECT_NEAR(Yaw(), facing, 1e-3f);
}

TEST_F(ActorWalker, AFrameWithoutTimeAddsNoRootMotion) {
    // Starts at a value the handler would not send, so a zero afterwards proves that a velocity
    // was handed over.
    glm::vec3 handed{-1.0f};
    auto sub = handler->OnVelocityChange().Subscribe([&](const glm::vec3& v) { handed = v; });
    // Moved distance over zero time would be a division by zero; the handler must publish a zero
    // velocity instead.
    handler->AnimatorMove({0, 0, 0.5f}, 0.0f);
    handler->PhysicsStep();
    EXPECT_EQ(handed, glm::vec3(0.0f));
    sub.Dispose();
}

TEST_F(ActorWalker, TwoUpdatesInOneStepAreAveragedAndAStepWithNoneKeepsTheLastVelocity) {
    glm::vec3 handed{0.0f};
    auto sub = handler->OnVelocityChange().Subscribe([&](const glm::vec3& v) { handed = v; });
    handler->AnimatorMove({0, 0, 0.01f}, 0.01f);
    handler->AnimatorMove({0, 0, 0.03f}, 0.01f);
    handler->PhysicsStep();
    EXPECT_NEAR(handed.z, 2.0f, 1e-5f);  // 0.04 over 0.02 s, not 1 + 3
    // No animator update came since the last step, as happens when frames are longer than physics
    // steps. Publishing zero here would make the walker stutter.
    handler->PhysicsStep();
    EXPECT_NEAR(handed.z, 2.0f, 1e-5f);
    sub.Dispose();
}

// Frames of half, one and two physics steps: 2, 1 and 0 (then 1) animator updates per step.
class ActorWalkerUpdates : public ActorWalker, public ::testing::WithParamInterface<float> {};

TEST_P(ActorWalkerUpdates, WalksAtTheWalkSpeedWhateverTheFrameRate) {
    // The frames last 0.01, 0.02 and 0.04 s against a fixed step of 0.02 s.
    const float frame = GetParam() * kStep;
    steer->steer = {0, 0, 1};
    pump.PumpSeconds(1.0, frame);  // past the ramp
    const float from = body->Position().z;
    // After the ramp, one second at 2 units per second should cover 2 units; the tolerance is 0.1
    // for the distance and 0.04 for the speed.
    pump.PumpSeconds(1.0, frame);
    EXPECT_NEAR(body->Position().z - from, kWalkSpeed, 0.05f * kWalkSpeed);
    EXPECT_NEAR(body->Velocity().z, kWalkSpeed, 0.02f * kWalkSpeed);
}

// Test name suffixes may hold only letters, digits and underscores, so a value such as 0.5 cannot
// be used as it is.
INSTANTIATE_TEST_SUITE_P(FramesPerStep, ActorWalkerUpdates, ::testing::Values(0.5f, 1.0f, 2.0f),
                         [](const auto& info) { return engine::testing::CaseName("frame_of", info.param, "steps"); });

TEST(FarmerControllerTest, TurnsTheStickByTheCameraYaw) {
    glm::vec2 stick{1, 0};
    // The stick is captured by reference, so a later change is seen at the next Tick. With the
    // camera turned 90 degrees, stick right (1, 0) becomes world direction (0, 0, -1).
    FarmerController controller([&] { return stick; }, [] { return 90.0f; });
    EXPECT_FALSE(controller.IsActive().Value());
    controller.Tick();
    EXPECT_NEAR(controller.Steer().x, 0.0f, 1e-5f);
    EXPECT_NEAR(controller.Steer().z, -1.0f, 1e-5f);
    EXPECT_TRUE(controller.IsMoving().Value());
    stick = {0, 0};
    controller.Tick();
    EXPECT_FALSE(controller.IsMoving().Value());
}

}  // namespace
}  // namespace game
