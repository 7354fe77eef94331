/*
 * Checks the saw, trimmer, wheel and chain arithmetic through static functions, then runs two
 * components, the disc scaler and the saw's material setter, in a small test scene. The arithmetic
 * checks pass plain numbers and lean towards the edges: no levels, no meshes, zero sizes, NaN. The
 * component tests build their objects first and then mostly move time by calling Step with one
 * second, which is longer than the tweens, so a single call lands on the final value. The last
 * test lets the frame pump run the component instead, because it is about scaled time and hidden
 * objects.
 */
#include "hero/tools/ChainTrack.h"
#include "hero/tools/SawDiscScaler.h"
#include "hero/tools/SawMaterialSetter.h"
#include "hero/tools/SawRotor.h"
#include "hero/tools/TrimmerSawRotor.h"
#include "hero/tools/Wheel.h"

#include "core/config/UpgradesConfig.h"
#include "core/profile/GameProfile.h"
#include "tests/support/fakes/FakeHeroController.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace game;

namespace {

// One row of the spin table: the inputs that vary and the expected speed. The slow and fast ends,
// 2 and 6, are fixed in the test body. GoogleTest finds PrintTo through argument-dependent lookup,
// so a failure prints the row in words.
struct SpinCase {
    int viewIndex, levels;
    float speed;
    friend void PrintTo(const SpinCase& c, std::ostream* os) {
        *os << "view " << c.viewIndex << " of " << c.levels << " levels -> " << c.speed;
    }
};
class SawSpin : public ::testing::TestWithParam<SpinCase> {};
// The blend factor is viewIndex over levels - 1, so index 2 of 5 is 2 / 4 and gives 2 + 0.5 * 4 =
// 4. NaN has its own check so that a division by zero is reported as such and not just as a wrong
// number.
TEST_P(SawSpin, LerpsOverTheLevelsAndNeverNaN) {
    float s = SawRotor::SpinSpeed(2.0f, 6.0f, GetParam().viewIndex, GetParam().levels);
    EXPECT_FALSE(std::isnan(s));
    EXPECT_FLOAT_EQ(s, GetParam().speed);
}
// Index 9 of 5 stays at the top speed of 6. With one level the divisor would be 0 and with none it
// would be -1; these rows must all give the low speed of 2, even index 3 of one level.
INSTANTIATE_TEST_SUITE_P(Table, SawSpin,
                         ::testing::Values(SpinCase{0, 5, 2.0f}, SpinCase{4, 5, 6.0f}, SpinCase{2, 5, 4.0f},
                                           SpinCase{9, 5, 6.0f}, SpinCase{0, 1, 2.0f}, SpinCase{3, 1, 2.0f},
                                           SpinCase{0, 0, 2.0f}),
                         [](const auto& info) {
                             // Names are built from the inputs alone, and GoogleTest rejects
                             // duplicate names in a suite, so a new row needs a pair of index and
                             // levels that is not in the table yet.
                             return engine::testing::CaseName("view", info.param.viewIndex, "of", info.param.levels);
                         });

struct TrimmerCase {
    int viewIndex, meshes, levels, index;
    friend void PrintTo(const TrimmerCase& c, std::ostream* os) {
        *os << "view " << c.viewIndex << ", " << c.meshes << " meshes over " << c.levels << " levels -> " << c.index;
    }
};
class TrimmerMesh : public ::testing::TestWithParam<TrimmerCase> {};
// The index is the floor of meshes / levels * viewIndex. Four meshes over 8 levels therefore
// change on every second level: index 3 gives 1.5 and so mesh 1, index 7 gives 3.5 and so mesh 3.
TEST_P(TrimmerMesh, FloorOfMeshesOverLevelsTimesIndex) {
    auto c = GetParam();
    EXPECT_EQ(SawRotor::TrimmerBladeIndex(c.viewIndex, c.meshes, c.levels), c.index);
}
// With 3 meshes, 3 / 8 * 3 is 1.125 and gives mesh 1. Index 20 would reach 10 and is held at the
// last mesh, 3. No meshes gives -1, which is no valid index, so a caller has to test for it first.
INSTANTIATE_TEST_SUITE_P(Table, TrimmerMesh,
                         ::testing::Values(TrimmerCase{0, 4, 8, 0}, TrimmerCase{1, 4, 8, 0}, TrimmerCase{2, 4, 8, 1},
                                           TrimmerCase{3, 4, 8, 1}, TrimmerCase{7, 4, 8, 3}, TrimmerCase{3, 3, 8, 1},
                                           TrimmerCase{20, 4, 8, 3}, TrimmerCase{0, 0, 8, -1}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return engine::testing::CaseName("view", c.viewIndex, "meshes", c.meshes, "levels",
                                                              c.levels);
                         });

// The blade is the whole half of the view index, held at the last one: 5 / 2 gives 2, and 40 / 2 =
// 20 is cut to 2 with three blades. An empty list gives -1, as for the trimmer.
TEST(SawBladeMesh, ChangesEverySecondViewIndexCappedAtTheLast) {
    EXPECT_EQ(SawRotor::BladeIndex(0, 3), 0);
    EXPECT_EQ(SawRotor::BladeIndex(1, 3), 0);
    EXPECT_EQ(SawRotor::BladeIndex(2, 3), 1);
    EXPECT_EQ(SawRotor::BladeIndex(5, 3), 2);
    EXPECT_EQ(SawRotor::BladeIndex(40, 3), 2);
    EXPECT_EQ(SawRotor::BladeIndex(2, 0), -1);
}

// A travel of 1 over a circumference of 2 is half a turn, so 180 degrees; the inverse flag flips
// the sign. A zero size gives exactly 0 instead of a division by zero.
TEST(WheelTurn, ByTravelOverCircumferenceInverseTurnsBackAndZeroSizeNeverNaN) {
    EXPECT_FLOAT_EQ(Wheel::TurnDegrees(1.0f, 2.0f, false), 180.0f);
    EXPECT_FLOAT_EQ(Wheel::TurnDegrees(1.0f, 2.0f, true), -180.0f);
    EXPECT_EQ(Wheel::TurnDegrees(1.0f, 0.0f, false), 0.0f);
}

TEST(ChainTrackWeight, WrapsAtTheMaximumAndGuardsZeroAndNaN) {
    // The step is a share of the maximum: 0.5 of 100 adds 50.
    EXPECT_FLOAT_EQ(ChainTrack::NextWeight(0, 0.5f, 1.0f, 100.0f, 1.0f), 50.0f);
    // 80 + 50 = 130 passes the maximum and wraps to 30. The overshoot is kept; a plain restart at
    // 0 would lose it.
    EXPECT_FLOAT_EQ(ChainTrack::NextWeight(80, 0.5f, 1.0f, 100.0f, 1.0f), 30.0f);
    // A NaN weight counts as 0, giving 0 + 25. Added to as it stands, it would make every later
    // weight NaN too.
    EXPECT_FLOAT_EQ(ChainTrack::NextWeight(NAN, 0.25f, 1.0f, 100.0f, 1.0f), 25.0f);
    // A zero in the third or in the last argument leaves the weight where it was.
    EXPECT_FLOAT_EQ(ChainTrack::NextWeight(10, 0.5f, 0.0f, 100.0f, 1.0f), 10.0f);
    EXPECT_FLOAT_EQ(ChainTrack::NextWeight(10, 0.5f, 1.0f, 100.0f, 0.0f), 10.0f);
    // With a maximum of 0 there is no range to wrap in. The check pins no value, just that the
    // result is not NaN.
    EXPECT_FALSE(std::isnan(ChainTrack::NextWeight(10, 0.5f, 1.0f, 0.0f, 1.0f)));
}

class SawDiscScalerTest : public ::testing::Test {
protected:
    engine::testing::FramePump pump;
    engine::GameObject* disc;
    engine::GameObject* shaft;
    engine::GameObject* eraser;
    SawDiscScaler* scaler;

    void SetUp() override {
        auto& root = pump.TestScene().CreateGameObject("Saw");
        disc = &root.CreateChild("Disc");
        // The start scales and the shaft height are set before the scaler is added, and they are
        // the values that ResetScale must bring back. Different x and y scales keep the axes apart
        // in the checks.
        disc->GetTransform().SetLocalScale({2, 0.3f, 2});
        // The mesh is 1 high, so with the y scale of 0.3 the disc stands 0.3 high, the figure that
        // the shaft check builds on.
        auto& renderer = disc->AddComponent<engine::MeshRenderer>(
            std::make_shared<engine::Mesh>(engine::Mesh::Cylinder(0.5f, 1.0f)), nullptr);
        shaft = &root.CreateChild("Shaft");
        shaft->GetTransform().SetLocalPosition({0, 0.4f, 0});
        eraser = &root.CreateChild("Eraser");
        eraser->GetTransform().SetLocalScale({1.5f, 1, 1.5f});
        scaler = &root.AddComponent<SawDiscScaler>(&disc->GetTransform(), &renderer, &shaft->GetTransform(),
                                                   &eraser->GetTransform());
    }
};

// With no scale set there is nothing to undo. The comparison is exact, so even a rounding drift
// from a needless tween would fail.
TEST_F(SawDiscScalerTest, ResetBeforeAnyScaleDoesNothing) {
    scaler->ResetScale(0.1f);
    scaler->Step(1.0f);
    EXPECT_EQ(disc->GetTransform().LocalScale(), glm::vec3(2, 0.3f, 2));
}

// Overlapping boosts are merged per axis by the larger multiplier, not multiplied or replaced:
// (1.5, 1.2) and then (1, 2) give 1.5 wide and 2 high.
TEST_F(SawDiscScalerTest, BladeSizeThenMaxDamageKeepsTheLargerOfEachAxisAndWidensTheEraser) {
    scaler->SetScale({1.5f, 1.2f, 9.0f}, 0.2f);  // z follows x
    scaler->SetScale({1.0f, 2.0f, 1.0f}, 0.2f);
    EXPECT_EQ(scaler->CurrentMultiplier(), glm::vec3(1.5f, 2.0f, 1.5f));
    // Sizes are the start scale times the multiplier: 2 * 1.5 = 3 across and 0.3 * 2 = 0.6 high.
    // The eraser follows the width, 1.5 * 1.5 = 2.25.
    scaler->Step(1.0f);
    EXPECT_NEAR(disc->GetTransform().LocalScale().x, 3.0f, 1e-5f);
    EXPECT_NEAR(disc->GetTransform().LocalScale().y, 0.6f, 1e-5f);
    EXPECT_NEAR(eraser->GetTransform().LocalScale().x, 2.25f, 1e-5f);
    // Shaft at the disc mesh height (1 * 0.3) times the y multiplier over 1.5.
    EXPECT_NEAR(shaft->GetTransform().LocalPosition().y, 0.3f * 2.0f / 1.5f, 1e-5f);
    scaler->SetScale({1.1f, 1.1f, 1.1f}, 0.2f);  // smaller: same targets
    scaler->Step(1.0f);
    EXPECT_NEAR(disc->GetTransform().LocalScale().x, 3.0f, 1e-5f);
    // One reset drops the whole merged multiplier to 1, whatever number of SetScale calls built
    // it, and takes disc, shaft and eraser back together.
    scaler->ResetScale(0.2f);
    scaler->Step(1.0f);
    EXPECT_EQ(scaler->CurrentMultiplier(), glm::vec3(1.0f));
    EXPECT_NEAR(disc->GetTransform().LocalScale().x, 2.0f, 1e-5f);
    EXPECT_NEAR(shaft->GetTransform().LocalPosition().y, 0.4f, 1e-5f);
    EXPECT_NEAR(eraser->GetTransform().LocalScale().x, 1.5f, 1e-5f);
}

// There may be more cycles than colours: index 7 in a list of two gives the second one.
TEST(SawCycleColor, BeyondTheListUsesTheLast) {
    UpgradesConfig config;
    config.SawCycleColors = {Color(1, 0, 0, 1), Color(0, 1, 0, 1)};
    EXPECT_EQ(SawMaterialSetter::CycleColor(config, 0), Color(1, 0, 0, 1));
    EXPECT_EQ(SawMaterialSetter::CycleColor(config, 7), Color(0, 1, 0, 1));
}

TEST(SawMaterialSetterTest, StruggleIgnoredDuringMaxDamageAndColourReturnsAfter) {
    engine::testing::FramePump pump;
    auto material = std::make_shared<engine::Material>(engine::Shader::Lit());
    auto hero = std::make_shared<game::testing::FakeHeroController>();
    auto profile = std::make_shared<GameProfile>();
    auto upgrades = std::make_shared<UpgradesConfig>();
    upgrades->SawCycleColors = {Color(0.5f, 0.5f, 0.5f, 1)};
    // A tint holds a colour, an emission, a duration and an easing. The two differ in colour and
    // emission, so the checks show which one is in force.
    SawMaterialSetter::Tint heat{Color(1, 0, 0, 1), 1.0f, 0.1f, engine::tween::EEase::Linear};
    SawMaterialSetter::Tint damage{Color(0, 0, 1, 1), 2.0f, 0.1f, engine::tween::EEase::Linear};
    auto& go = pump.TestScene().CreateGameObject("Saw");
    auto& setter = go.AddComponent<SawMaterialSetter>(material, heat, damage);
    // Construct comes before Begin because the cycle colour is chosen from the upgrades passed
    // here. Begin shows that colour at once, without a Step.
    setter.Construct({hero, profile, upgrades});
    setter.Begin();
    EXPECT_EQ(*material->GetColor("_Color1"), Color(0.5f, 0.5f, 0.5f, 1));
    hero->isStruggle.SetValue(true);
    setter.Step(1.0f);
    EXPECT_EQ(*material->GetColor("_Color1"), Color(1, 0, 0, 1));
    // Struggle is still true at this point, yet the damage tint takes over.
    hero->isMaxDamage.SetValue(true);
    setter.Step(1.0f);
    EXPECT_EQ(*material->GetColor("_Color1"), Color(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(*material->GetFloat("_Emission"), 2.0f);
    hero->isStruggle.SetValue(false);  // ignored
    setter.Step(1.0f);
    EXPECT_EQ(*material->GetColor("_Color1"), Color(0, 0, 1, 1));
    // Struggle ended while max damage covered it, so the setter has to go by the present flag: it
    // returns to the cycle colour and not to the heat tint, and the emission fades to 0.
    hero->isMaxDamage.SetValue(false);
    setter.Step(1.0f);
    EXPECT_EQ(*material->GetColor("_Color1"), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_FLOAT_EQ(*material->GetFloat("_Emission"), 0.0f);
}

// The tint steps on the saw's own Update in scaled time: half speed takes twice as long, and a
// hidden saw holds its colour until it shows again.
TEST(SawMaterialSetterTest, TheTintRunsOnTheSawsUpdateInScaledTime) {
    engine::testing::FramePump pump;
    auto material = std::make_shared<engine::Material>(engine::Shader::Lit());
    auto hero = std::make_shared<game::testing::FakeHeroController>();
    auto upgrades = std::make_shared<UpgradesConfig>();
    upgrades->SawCycleColors = {Color(0, 0, 0, 1)};
    SawMaterialSetter::Tint heat{Color(1, 1, 1, 1), 1.0f, 0.2f, engine::tween::EEase::Linear};
    auto& go = pump.TestScene().CreateGameObject("Saw");
    // The same tint serves for both states, since max damage is not raised in this test.
    auto& setter = go.AddComponent<SawMaterialSetter>(material, heat, heat);
    setter.Construct({hero, std::make_shared<GameProfile>(), upgrades});
    pump.Pump(1);  // starts
    pump.GetTime().SetTimeScale(0.5f);
    hero->isStruggle.SetValue(true);
    pump.Pump(12);  // 0.2 s of frames, 0.1 s of scaled time: halfway
    EXPECT_NEAR(material->GetColor("_Color1")->r, 0.5f, 1e-3f);
    EXPECT_NEAR(*material->GetFloat("_Emission"), 0.5f, 1e-3f);
    // Thirty frames at half speed are 0.25 s of scaled time, more than the 0.1 s still to go, so
    // an unchanged colour proves that the tint stood still.
    go.SetActive(false);
    pump.Pump(30);
    EXPECT_NEAR(material->GetColor("_Color1")->r, 0.5f, 1e-3f);
    go.SetActive(true);
    // The remaining 0.1 s takes 12 frames at half speed; the thirteenth is spare.
    pump.Pump(13);
    EXPECT_EQ(*material->GetColor("_Color1"), Color(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(*material->GetFloat("_Emission"), 1.0f);
}

}  // namespace
