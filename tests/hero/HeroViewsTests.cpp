/*
 * Tests three components of the hero separately, each on a bare scene object: the spinning saw,
 * the switch between upgrade views and the return to the start position. A component is added,
 * given its dependencies through Construct, and started by Begin or by activating its object. For
 * the first two, upgrade levels flow from a reactive property in the profile through a lambda that
 * turns the level into an index, and the tests change that property and read the component at
 * once.
 */
#include "hero/avatars/HeroUpgradeViewActivator.h"
#include "hero/control/HeroPositionSetter.h"
#include "hero/prefab/HeroMeshes.h"
#include "hero/tools/SawRotor.h"
#include "hero/tools/TrimmerSawRotor.h"

#include "core/config/UpgradesConfig.h"
#include "core/profile/GameProfile.h"
#include "world/camera/ICameraController.h"

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rx/Subject.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Puts a fresh property into the profile and returns it, so the test can change the level later. A
// second call for the same upgrade replaces the profile's object and leaves the earlier handle
// detached, which the re-enable test relies on.
std::shared_ptr<engine::rx::ReactiveProperty<int>> Level(GameProfile& p, EUpgrade u, int v = 0) {
    auto level = std::make_shared<engine::rx::ReactiveProperty<int>>(v);
    p.Upgrades[u] = level;
    return level;
}

// Takes one rotor through its whole life: enabled at level 0, raised to its top speed, spun for a
// frame and disabled.
TEST(SawRotorTest, FollowsTheSavedLevelsForSpeedAndMeshAndSpins) {
    engine::testing::FramePump pump;
    auto profile = std::make_shared<GameProfile>();
    auto speed = Level(*profile, EUpgrade::RotationSpeed);
    auto prongs = Level(*profile, EUpgrade::ProngsCount);
    auto upgrades = std::make_shared<UpgradesConfig>();
    upgrades->SawRotationSpeedMin_hz = 1;
    upgrades->SawRotationSpeedMax_hz = 5;
    // Five levels spread the range evenly from 1 to 5 Hz, so each level adds 1 Hz: level 0 gives 1
    // and level 4 gives 5.
    upgrades->Upgrades[EUpgrade::RotationSpeed].Levels.resize(5);
    // With two blades the last index is 1; the prong level of 3 set below is past it and still
    // gives SawBlade_1.
    upgrades->Blades = {"SawBlade_0", "SawBlade_1"};
    auto& go = pump.TestScene().CreateGameObject("Saw");
    auto& blade = go.AddComponent<engine::MeshRenderer>();
    // The object stays inactive until Construct has run, because enabling the rotor reads the
    // levels and needs its dependencies by then.
    go.SetActive(false);
    auto& rotor = go.AddComponent<SawRotor>(&blade);
    rotor.Construct({profile, upgrades, [](EUpgrade, int level) { return level; },
                     [](const MeshName& n) { return HeroMeshes::Get(n); }});
    go.SetActive(true);
    EXPECT_FLOAT_EQ(rotor.RotationSpeed(), 1.0f);
    EXPECT_EQ(blade.GetMesh(), HeroMeshes::Get("SawBlade_0"));
    speed->SetValue(4);
    prongs->SetValue(3);
    EXPECT_FLOAT_EQ(rotor.RotationSpeed(), 5.0f);
    EXPECT_EQ(blade.GetMesh(), HeroMeshes::Get("SawBlade_1"));
    pump.Pump(1, 0.05);  // a quarter turn at 5 Hz
    glm::vec3 x = go.GetTransform().LocalRotation() * glm::vec3(1, 0, 0);
    // 5 Hz for 0.05 s is 0.25 of a turn, which carries the x axis onto the z axis. The absolute
    // value leaves the direction of spin open.
    EXPECT_NEAR(std::abs(x.z), 1.0f, 1e-3f);
    go.SetActive(false);  // disabling ends the subscriptions
    speed->SetValue(0);
    EXPECT_FLOAT_EQ(rotor.RotationSpeed(), 5.0f);
}

// The rotor keeps its subscriptions through disables: a re-enable must apply what changed meanwhile,
// hear each change once however often it was enabled, and follow an upgrade level the profile replaced.
TEST(SawRotorTest, AReEnableAppliesTheCurrentLevelsOnceAndFollowsAReplacedLevel) {
    engine::testing::FramePump pump;
    auto profile = std::make_shared<GameProfile>();
    auto speed = Level(*profile, EUpgrade::RotationSpeed);
    auto prongs = Level(*profile, EUpgrade::ProngsCount);
    auto upgrades = std::make_shared<UpgradesConfig>();
    upgrades->SawRotationSpeedMin_hz = 1;
    upgrades->SawRotationSpeedMax_hz = 5;
    upgrades->Upgrades[EUpgrade::RotationSpeed].Levels.resize(5);
    upgrades->Blades = {"SawBlade_0", "SawBlade_1"};
    auto& go = pump.TestScene().CreateGameObject("Saw");
    auto& blade = go.AddComponent<engine::MeshRenderer>();
    go.SetActive(false);
    auto& rotor = go.AddComponent<SawRotor>(&blade);
    // Counts how often the speed level is translated. A duplicate subscription would end in the
    // same speed, so the speed alone could not reveal it.
    int speedReads = 0;
    rotor.Construct({profile, upgrades,
                     [&](EUpgrade u, int level) {
                         if (u == EUpgrade::RotationSpeed) ++speedReads;
                         return level;
                     },
                     [](const MeshName& n) { return HeroMeshes::Get(n); }});
    // Each of the three enables reads the speed level once, which accounts for the 3 expected
    // below; disabling adds no read.
    for (int i = 0; i < 3; ++i) {
        go.SetActive(true);
        go.SetActive(false);
    }
    speed->SetValue(2);
    prongs->SetValue(3);
    EXPECT_FLOAT_EQ(rotor.RotationSpeed(), 1.0f);  // not while disabled
    EXPECT_EQ(speedReads, 3);
    go.SetActive(true);
    // Level 2 of 0 to 4 is halfway through the range: 1 + 4 * 2 / 4 = 3 Hz.
    EXPECT_FLOAT_EQ(rotor.RotationSpeed(), 3.0f);
    EXPECT_EQ(blade.GetMesh(), HeroMeshes::Get("SawBlade_1"));
    EXPECT_EQ(speedReads, 4);
    speed->SetValue(4);
    EXPECT_FLOAT_EQ(rotor.RotationSpeed(), 5.0f);
    EXPECT_EQ(speedReads, 5);  // one subscription, not one per enable

    go.SetActive(false);
    // Swaps the profile's property while the rotor is off. The old one stays alive through the
    // speed handle, so the test can show that changing it no longer has an effect.
    auto replaced = Level(*profile, EUpgrade::RotationSpeed, 1);
    go.SetActive(true);
    // Level 1 of the new property gives 1 + 4 * 1 / 4 = 2 Hz.
    EXPECT_FLOAT_EQ(rotor.RotationSpeed(), 2.0f);
    speed->SetValue(0);  // the old level is no longer the profile's
    EXPECT_FLOAT_EQ(rotor.RotationSpeed(), 2.0f);
    replaced->SetValue(4);
    EXPECT_FLOAT_EQ(rotor.RotationSpeed(), 5.0f);
}

// The lambda returns the level unchanged, so the level is the child index: 0 shows the first view
// and 2 the third.
TEST(HeroUpgradeViewActivatorTest, ShowsOnlyTheChildOfTheViewIndex) {
    engine::testing::FramePump pump;
    auto profile = std::make_shared<GameProfile>();
    auto level = Level(*profile, EUpgrade::SawCount);
    auto& go = pump.TestScene().CreateGameObject("Views");
    for (int i = 0; i < 3; ++i) go.CreateChild("View");
    auto& activator = go.AddComponent<HeroUpgradeViewActivator>(EUpgrade::SawCount);
    activator.Construct(profile, [](EUpgrade, int l) { return l; });
    activator.Begin();
    // Reads the child's own active flag, which is the one the activator switches.
    auto shown = [&](size_t i) { return go.GetTransform().GetChild(i)->GetGameObject().ActiveSelf(); };
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(1));
    level->SetValue(2);
    EXPECT_TRUE(shown(2));
    EXPECT_FALSE(shown(0));
    level->SetValue(7);  // beyond the children: none
    EXPECT_FALSE(shown(0) || shown(1) || shown(2));
}

// Counts the cuts, so the test can require exactly one for a single travel.
struct CountingCamera : ICameraController {
    int invalidations = 0;
    void SetPrevStateInvalid() override { ++invalidations; }
};

// Runs without pumping a frame: position, rotation and camera must all be settled by the time
// OnNext returns.
TEST(HeroPositionSetterTest, TravelReturnsTheHeroToItsStartAndCutsTheCamera) {
    engine::testing::FramePump pump;
    auto& hero = pump.TestScene().CreateGameObject("Hero");
    // Has to come before the setter is started, because this is the position that travel restores.
    hero.GetTransform().SetPosition({2, 0, 3});
    CountingCamera camera;
    engine::rx::Subject<int> travel;
    auto& setter = hero.AddComponent<HeroPositionSetter>(nullptr);
    setter.Construct(&camera, travel.AsObservable());
    setter.Begin();
    hero.GetTransform().SetPosition({20, 0, 30});
    // Turned by 90 degrees the hero would have a forward z near 0, so the later check for 1 proves
    // that the rotation is reset too.
    hero.GetTransform().SetEulerAngles({0, 90, 0});
    travel.OnNext(5);
    EXPECT_EQ(hero.GetTransform().Position(), glm::vec3(2, 0, 3));
    EXPECT_NEAR(hero.GetTransform().Forward().z, 1.0f, 1e-5f);
    EXPECT_EQ(camera.invalidations, 1);
}

}  // namespace
