/*
 * Checks how stick input becomes a target velocity, a look direction and a turning speed for the
 * motion view. The two static functions, StruggleFactor and Compute, are tested on plain numbers.
 * Tick is then run with callbacks for stick, camera and power, and a view that records what it
 * receives. Each Tick reads its inputs anew, so the test changes them between calls.
 */
#include "hero/control/HeroMotionController.h"

#include "core/config/HeroConfig.h"
#include "core/profile/GameProfile.h"
#include "hero/control/IHeroMotionView.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/FakeHeroController.h"

#include <gtest/gtest.h>

#include <climits>

using namespace game;

namespace {

struct FactorCase {
    int force, power;
    float factor;
    // GoogleTest finds this friend by argument lookup and prints a readable case instead of raw
    // bytes when one fails.
    friend void PrintTo(const FactorCase& c, std::ostream* os) {
        *os << "force " << c.force << " against power " << c.power << " -> " << c.factor;
    }
};
class StruggleFactorTable : public ::testing::TestWithParam<FactorCase> {};
TEST_P(StruggleFactorTable, OnePercentPerPointAboveThePowerDownToThirteen) {
    EXPECT_NEAR(HeroMotionController::StruggleFactor(GetParam().force, GetParam().power), GetParam().factor, 1e-6f);
}
// The factor is 1 - (force - power) / 100, kept between 0.13 and 1. Force 150 against 100 gives
// 0.5; 200 against 50 would give -0.5 and stops at 0.13. The INT_MAX row checks that a huge power
// still gives 1.
INSTANTIATE_TEST_SUITE_P(Table, StruggleFactorTable,
                         ::testing::Values(FactorCase{0, 100, 1.0f}, FactorCase{0, 0, 1.0f}, FactorCase{100, 100, 1.0f},
                                           FactorCase{150, 100, 0.5f}, FactorCase{200, 50, 0.13f},
                                           FactorCase{50, 100, 1.0f}, FactorCase{1000, INT_MAX, 1.0f}),
                         [](const auto& info) {
                             // Test names must be unique within the suite, so two rows may not
                             // share the same force and power.
                             return engine::testing::CaseName("force", info.param.force, "power", info.param.power);
                         });

TEST(HeroMotionCompute, StickAtRestGivesNothing) {
    auto out = HeroMotionController::Compute({0.000001f, 0}, 0, 5, 0, 0);
    // Exact equality matters: the tiny input times speed 5 would give 0.000005, so it has to be
    // treated as rest.
    EXPECT_EQ(out.targetVelocity, glm::vec3(0.0f));
    EXPECT_FALSE(out.setLookDir);
    EXPECT_FALSE(out.canRotate);
}

TEST(HeroMotionCompute, LightTouchesMoveSlowlyWithoutTurning) {
    auto slow = HeroMotionController::Compute({0, 0.05f}, 0, 4, 0, 0);
    EXPECT_NEAR(slow.targetVelocity.z, 0.2f, 1e-5f);
    EXPECT_FALSE(slow.canRotate);
    // The limit itself still counts as a light touch: at 0.1 the hero moves but does not turn.
    auto edge = HeroMotionController::Compute({0, 0.1f}, 0, 4, 0, 0);
    EXPECT_FALSE(edge.canRotate);
    auto firm = HeroMotionController::Compute({0, 0.2f}, 0, 4, 0, 0);
    EXPECT_TRUE(firm.canRotate);
    EXPECT_TRUE(firm.setLookDir);
    EXPECT_NEAR(firm.rotationSpeed01, 0.2f, 1e-6f);
}

TEST(HeroMotionCompute, CameraYawTurnsTheMeaningOfUp) {
    auto out = HeroMotionController::Compute({0, 1}, 90, 1, 0, 0);
    // The camera turned by 90 degrees looks along +x: up on the stick goes there.
    EXPECT_NEAR(out.targetVelocity.x, 1.0f, 1e-5f);
    EXPECT_NEAR(out.targetVelocity.z, 0.0f, 1e-5f);
}

struct RecordingView : IHeroMotionView {
    glm::vec3 velocity{0}, look{0};
    bool rotate = false;
    float speed = 0;
    // Setting the same direction again would leave look unchanged, so only a count shows whether
    // the setter was called.
    int lookSets = 0;
    void SetTargetVelocity(const glm::vec3& v) override { velocity = v; }
    void SetTargetLookDir(const glm::vec3& d) override {
        look = d;
        ++lookSets;
    }
    void SetCanRotate(bool r) override { rotate = r; }
    void SetRotationSpeed_01(float s) override { speed = s; }
};

TEST(HeroMotionControllerTick, DriverUsesTheWheelCountValueOthersTheStickmanSpeed) {
    auto profile = std::make_shared<GameProfile>();
    auto config = std::make_shared<HeroConfig>();
    config->StickmanSpeed = 350;
    auto hero = std::make_shared<game::testing::FakeHeroController>();
    RecordingView view;
    glm::vec2 stick(0, 1);
    HeroMotionController::Collaborators c;
    // The stick is captured by reference, so assigning it later changes what the next Tick reads.
    c.joystick = [&] { return stick; };
    c.cameraYaw = [] { return 0.0f; };
    c.wheelCountValue = [] { return 800; };
    c.power = [] { return 100; };
    c.gameProfile = profile;
    c.heroController = hero;
    c.heroMotionView = &view;
    c.heroConfig = config;
    HeroMotionController motion(c);
    profile->AcitveAvatar.SetValue(EAvatar::Driver);
    motion.Tick();
    // Speeds are given in hundredths: 800 becomes 8.0 for the driver, and StickmanSpeed 350
    // becomes 3.5 for the farmer below.
    EXPECT_NEAR(view.velocity.z, 8.0f, 1e-5f);
    profile->AcitveAvatar.SetValue(EAvatar::Farmer);
    motion.Tick();
    EXPECT_NEAR(view.velocity.z, 3.5f, 1e-5f);
    hero->grassForce = 150;  // 50 above the power: half speed
    motion.Tick();
    EXPECT_NEAR(view.velocity.z, 1.75f, 1e-5f);
    // Letting go keeps the last look direction.
    stick = {0, 0};
    int sets = view.lookSets;
    motion.Tick();
    EXPECT_EQ(view.lookSets, sets);
    EXPECT_FALSE(view.rotate);
    EXPECT_EQ(view.velocity, glm::vec3(0.0f));
}

}  // namespace
