/*
 * Steps an Animator by hand through fades and phase, and checks that a MorphWeights list grows
 * when written.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

namespace {

TEST(AnimatorTests, CrossFadeMovesTheWeightOverTheGivenTime) {
    engine::Animator a;
    for (const char* s : {"Idle", "Walk", "Eat"}) a.AddState(s);
    EXPECT_EQ(a.CurrentState(), "Idle");
    EXPECT_FLOAT_EQ(a.Weight("Idle"), 1.0f);
    a.CrossFade("Walk", 0.2f);
    a.Update(0.1f);
    EXPECT_NEAR(a.Weight("Walk"), 0.5f, 1e-5f);
    EXPECT_NEAR(a.Weight("Idle"), 0.5f, 1e-5f);
    // The steps sum to 0.25 s, past the 0.2 s fade, so the weights must stop at exactly 1 and 0.
    a.Update(0.15f);
    EXPECT_FLOAT_EQ(a.Weight("Walk"), 1.0f);
    EXPECT_FLOAT_EQ(a.Weight("Idle"), 0.0f);
    a.CrossFade("Nope", 0.2f);
    EXPECT_EQ(a.CurrentState(), "Walk");
}

TEST(AnimatorTests, PhaseRunsAtItsSpeedParameter) {
    engine::Animator a;
    a.AddState("Walk");
    a.SetStateSpeedParameter("Walk", "WalkSpeed");
    a.SetFloat("WalkSpeed", 2.0f);
    // Half a second at speed 2 gives phase 1.0, which is reported as 1 and not wrapped to 0.
    a.Update(0.5f);
    EXPECT_FLOAT_EQ(a.Phase("Walk"), 1.0f);
    EXPECT_FLOAT_EQ(a.GetFloat("Unknown"), 0.0f);
}

TEST(AnimatorTests, MorphWeightsGrowOnDemand) {
    engine::MorphWeights m;
    EXPECT_FLOAT_EQ(m.Weight(0), 0.0f);
    m.SetWeight(0, 75.0f);
    EXPECT_FLOAT_EQ(m.Weight(0), 75.0f);
    EXPECT_EQ(m.Count(), 1);
    // A negative index is ignored: it adds no entry.
    m.SetWeight(-1, 5.0f);
    EXPECT_EQ(m.Count(), 1);
}

}  // namespace
