/*
 * Runs a spinner on the frame pump and reads its angle back from the object's rotation. Each test
 * adds the component, pumps frames of a fixed length, and compares the angle with the number of
 * steps due by then. Between them they cover stepping by scaled game time, pausing by disabling,
 * and starting by hand.
 */
#include "ui/widgets/Preloader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace {

// Degrees turned about z, 0..360.
float ZAngle(const engine::GameObject& go) {
    const glm::quat q = go.GetTransform().LocalRotation();
    // A turn by a about z has z = sin(a/2) and w = cos(a/2), hence the doubled arctangent.
    float deg = glm::degrees(2.0f * std::atan2(q.z, q.w));
    // The doubled angle can be as low as -360, so 720 is added before the remainder: -30 becomes
    // 690, then 330.
    deg = std::fmod(deg + 720.0f, 360.0f);
    return deg;
}

constexpr double kStep = 1.0 / 32.0;  // exact in binary; a tick of 0.25 s is 8 frames

}  // namespace

TEST(Preloader, TurnsOneStepPerTickOfGameTime) {
    engine::testing::FramePump pump;
    auto& go = pump.TestScene().CreateGameObject("Spinner");
    auto& preloader = go.AddComponent<game::Preloader>(30, 0.25f, true);
    pump.Pump(1, kStep);
    EXPECT_TRUE(preloader.IsRotating());
    // Enabling and starting each begin the rotation with an immediate step.
    EXPECT_NEAR(ZAngle(go), 60.0f, 0.01f);
    pump.Pump(7, kStep);
    EXPECT_NEAR(ZAngle(go), 60.0f, 0.01f);
    pump.Pump(1, kStep);
    EXPECT_NEAR(ZAngle(go), 90.0f, 0.01f);
    pump.GetTime().SetTimeScale(0.0f);
    // 1.25 s of unscaled time, which would otherwise be five steps.
    pump.Pump(40, kStep);
    EXPECT_NEAR(ZAngle(go), 90.0f, 0.01f);  // game time stands still
}

TEST(Preloader, DisabledStopsWhereItIsAndResumesFromThere) {
    engine::testing::FramePump pump;
    auto& go = pump.TestScene().CreateGameObject("Spinner");
    auto& preloader = go.AddComponent<game::Preloader>(30, 0.25f, true);
    pump.Pump(9, kStep);
    const float stopped = ZAngle(go);
    preloader.SetEnabled(false);
    pump.Pump(40, kStep);
    EXPECT_FALSE(preloader.IsRotating());
    EXPECT_NEAR(ZAngle(go), stopped, 0.01f);
    preloader.SetEnabled(true);
    // Enabling steps at once; this single frame is too short for a timed step.
    pump.Pump(1, kStep);
    EXPECT_NEAR(ZAngle(go), stopped + 30.0f, 0.01f);
}

TEST(Preloader, WithoutRotateOnStartItStaysStill) {
    engine::testing::FramePump pump;
    auto& go = pump.TestScene().CreateGameObject("Spinner");
    auto& preloader = go.AddComponent<game::Preloader>();
    pump.Pump(20, kStep);
    EXPECT_FALSE(preloader.IsRotating());
    EXPECT_NEAR(ZAngle(go), 0.0f, 0.01f);
    preloader.SetPreloaderActive(true);
    // The default step is 45 degrees, taken inside the call without a frame.
    EXPECT_NEAR(ZAngle(go), 45.0f, 0.01f);
}
