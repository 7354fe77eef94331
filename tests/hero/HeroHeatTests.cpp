/*
 * Checks the blinking that starts when the hero's struggle flag turns on: a red phase, a white
 * phase, then red again or rest, depending on the flag. Tests flip the flag on the fake
 * controller, pump frames of 0.05 s and read the state and the body's material. The component must
 * live through one frame before the flag changes, or it would miss the change.
 */
#include "hero/control/HeroHeat.h"

#include "core/utils/Timer.h"
#include "tests/support/fakes/FakeHeroController.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

class HeroHeatTest : public ::testing::Test {
protected:
    engine::testing::FramePump pump;
    std::shared_ptr<game::testing::FakeHeroController> hero = std::make_shared<game::testing::FakeHeroController>();
    std::shared_ptr<engine::Material> white = std::make_shared<engine::Material>(engine::Shader::Lit());
    std::shared_ptr<engine::Material> red = std::make_shared<engine::Material>(engine::Shader::Lit());
    engine::MeshRenderer* body = nullptr;
    HeroHeat* heat = nullptr;

    void SetUp() override {
        auto& go = pump.TestScene().CreateGameObject("Hero");
        body = &go.AddComponent<engine::MeshRenderer>();
        body->SetMaterial(white);
        // Red lasts 0.3 s and white 0.2 s. Tests pump 7 frames (0.35 s) or 5 frames (0.25 s) to
        // pass a phase, one frame more than its length, so rounding at the boundary does not
        // matter.
        heat = &go.AddComponent<HeroHeat>(0.3f, 0.2f, white, red, body);
        heat->Construct(hero, std::make_shared<Timer>());
        pump.Pump(1, 0.05);  // Start subscribes
    }
};

TEST_F(HeroHeatTest, BlinksRedThenWhileStrugglingAndEndsOnWhite) {
    EXPECT_EQ(heat->State(), EHeatState::None);
    hero->isStruggle.SetValue(true);
    EXPECT_EQ(heat->State(), EHeatState::Red);
    EXPECT_EQ(body->GetMaterial(), red);
    pump.Pump(7, 0.05);  // 0.35 s > red time
    EXPECT_EQ(heat->State(), EHeatState::White);
    EXPECT_EQ(body->GetMaterial(), white);
    pump.Pump(5, 0.05);  // white over, still struggling
    EXPECT_EQ(heat->State(), EHeatState::Red);
    // The flag drops early in the second red phase. Red still runs out into white, and only the
    // end of white looks at the flag and stops.
    hero->isStruggle.SetValue(false);
    pump.Pump(7, 0.05);
    EXPECT_EQ(heat->State(), EHeatState::White);
    pump.Pump(5, 0.05);
    EXPECT_EQ(heat->State(), EHeatState::None);
    EXPECT_EQ(body->GetMaterial(), white);
}

TEST_F(HeroHeatTest, AMomentaryStruggleStillGivesOneFullRedAndWhitePhase) {
    hero->isStruggle.SetValue(true);
    // Both changes happen before a frame runs, so the blink must start from the change itself and
    // not from polling the flag.
    hero->isStruggle.SetValue(false);
    pump.Pump(5, 0.05);  // 0.25 s: still red
    EXPECT_EQ(heat->State(), EHeatState::Red);
    pump.Pump(2, 0.05);
    EXPECT_EQ(heat->State(), EHeatState::White);
    pump.Pump(5, 0.05);
    EXPECT_EQ(heat->State(), EHeatState::None);
}

TEST_F(HeroHeatTest, StruggleWhileBlinkingDoesNotRestartTheRedPhase) {
    hero->isStruggle.SetValue(true);
    pump.Pump(4, 0.05);
    hero->isStruggle.SetValue(false);
    hero->isStruggle.SetValue(true);  // not None: ignored
    // That makes 7 frames, 0.35 s, since the first start. Had the second struggle restarted red at
    // 0.2 s, only 0.15 s would have passed and the state would still be Red.
    pump.Pump(3, 0.05);
    EXPECT_EQ(heat->State(), EHeatState::White);
}

}  // namespace
