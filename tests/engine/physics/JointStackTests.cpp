/*
 * Steps a stack of jointed layers at a fixed 60 Hz and measures where the layers end up relative
 * to the base. Each test builds a tower with its base at height 1; some then move the base, switch
 * layers off and on, or change an anchor. Expected heights are the base height plus the offsets of
 * the layers up to that point.
 */
#include "engine/physics/JointStack.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <memory>

namespace {

using engine::JointStack;

constexpr float kDt = 1.0f / 60.0f;

// Leaves y out, so a layer that sags straight down shows no sway; heights need their own check.
float Sway(const JointStack& s, int layer) {
    const glm::vec3 d = s.LayerPosition(layer) - s.BasePosition();
    return std::hypot(d.x, d.z);
}

void Simulate(JointStack& s, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) s.Step(kDt);
}

// Layer 0 sits on the base and the others 0.15 apart, so five layers put the top at 1 + 4 * 0.15 =
// 1.6.
std::unique_ptr<JointStack> Tower(int layers) {
    auto s = std::make_unique<JointStack>();
    s->SetBasePose({0, 1, 0}, glm::quat(1, 0, 0, 0));
    for (int i = 0; i < layers; ++i) s->AddLayer(i == 0 ? 0.0f : 0.15f);
    return s;
}

TEST(JointStackTests, TowerStandsUprightAtItsAnchorHeights) {
    auto tower = Tower(4);
    JointStack& s = *tower;
    EXPECT_FLOAT_EQ(s.Height(), 0.45f);
    Simulate(s, 3);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(s.LayerPosition(i).y, 1.0f + 0.15f * i, 0.02f) << i;
        EXPECT_LT(Sway(s, i), 0.01f) << i;
        // q and -q are the same rotation, hence the abs; 0.999 allows about 5 degrees of turn.
        EXPECT_GT(std::abs(s.LayerRotation(i).w), 0.999f) << i;
    }
}

TEST(JointStackTests, SwaysWhenTheBaseStopsShortAndSettles) {
    auto tower = Tower(5);
    JointStack& s = *tower;
    Simulate(s, 1);
    glm::vec3 base(0, 1, 0);
    for (int i = 0; i < 60; ++i) {
        base.x += 4.0f * kDt;
        s.SetBasePose(base, glm::quat(1, 0, 0, 0));
        s.Step(kDt);
    }
    // The base stops dead; the top overshoots forwards before swinging back.
    float maxSway = 0.0f;
    // Sway has no sign, so the lead along x is tracked separately to prove the overshoot goes
    // forwards.
    float maxForward = -1.0f;
    for (int i = 0; i < 60; ++i) {
        s.Step(kDt);
        maxSway = std::max(maxSway, Sway(s, 4));
        maxForward = std::max(maxForward, s.LayerPosition(4).x - base.x);
    }
    EXPECT_GT(maxSway, 0.03f);
    EXPECT_GT(maxForward, 0.03f);
    Simulate(s, 8);
    EXPECT_LT(Sway(s, 4), 0.01f);
    EXPECT_NEAR(s.LayerPosition(4).y, 1.6f, 0.03f);
}

TEST(JointStackTests, InactiveLayersLeaveTheHeightAndComeBackAligned) {
    auto tower = Tower(3);
    JointStack& s = *tower;
    s.SetActiveLayers(1);
    EXPECT_FALSE(s.IsActive(1));
    EXPECT_FALSE(s.IsActive(2));
    EXPECT_FLOAT_EQ(s.Height(), 0.0f);
    s.SetBasePose({2, 1, 0}, glm::quat(1, 0, 0, 0));
    Simulate(s, 2);
    s.SetActiveLayers(3);
    EXPECT_TRUE(s.IsActive(2));
    // Read before any further step, so the layer must already be over the moved base.
    EXPECT_NEAR(s.LayerPosition(1).x, 2.0f, 0.02f);
    Simulate(s, 1);
    EXPECT_NEAR(s.LayerPosition(2).y, 1.3f, 0.03f);
    EXPECT_LT(Sway(s, 2), 0.02f);
}

TEST(JointStackTests, AnchorHeightMovesTheLayersAbove) {
    auto tower = Tower(2);
    JointStack& s = *tower;
    s.SetConnectedAncorY(1, 0.4f);
    EXPECT_FLOAT_EQ(s.LayerHeight(1), 0.4f);
    Simulate(s, 2);
    EXPECT_NEAR(s.LayerPosition(1).y, 1.4f, 0.02f);
}

}  // namespace
