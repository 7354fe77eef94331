/*
 * Covers how the hero's look follows the profile: which avatar body is shown, which skin is worn,
 * and which particle effects play on a change. Most tests build a small scene, give the component
 * its profile through Construct, and then set a profile property, whose subscribers react within
 * that same call, so few of them need a frame to pass. The facade test joins the avatar, the disc
 * effects and a fake controller to show where each call ends up. The remaining checks are static
 * rules on plain values, such as level ranges and missing boost effects.
 */
#include "hero/avatars/FarmerAvatarView.h"
#include "hero/avatars/HeroAvatar.h"
#include "hero/avatars/HeroSkin.h"
#include "hero/avatars/MowerAvatarView.h"
#include "hero/control/HeroHayTrigger.h"
#include "hero/facade/HeroFacade.h"
#include "hero/fx/HeroBoostFx.h"
#include "hero/fx/HeroFarmerSwapFx.h"
#include "hero/fx/HeroTrailActivator.h"
#include "hero/fx/ParticleFX.h"
#include "hero/tools/ObjectRotator.h"
#include "hero/tools/SawDiscFx.h"

#include "core/config/BoostsConfig.h"
#include "core/config/SkinsConfig.h"
#include "core/profile/GameProfile.h"
#include "tests/support/fakes/FakeHeroController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Builds a hero with three bodies, Mower, Driver and Farmer, and starts with the Driver active.
// The physics world is declared after the pump because it is constructed from the pump's app, and
// members are built in declaration order.
class HeroAvatarTest : public ::testing::Test {
protected:
    engine::testing::FramePump pump;
    engine::PhysicsWorld world{pump.App()};
    std::shared_ptr<GameProfile> profile = std::make_shared<GameProfile>();
    engine::GameObject* root;
    MowerAvatarView *mower, *driver;
    FarmerAvatarView* farmer;
    HeroAvatar* avatar;

    // Makes either of the two vehicle bodies, not just the Mower. Each gets a trigger sphere of
    // its own radius, so a radius read back through the avatar tells which body answered.
    MowerAvatarView& Mower(EAvatar a, float radius) {
        auto& go = root->CreateChild(a == EAvatar::Mower ? "Mower" : "Driver");
        auto& sphereGo = go.CreateChild("Trigger");
        auto& sphere = sphereGo.AddComponent<engine::SphereCollider>(radius);
        sphere.SetIsTrigger(true);
        auto& trigger = sphereGo.AddComponent<HeroHayTrigger>(&sphere);
        auto& fxParent = go.CreateChild("FxParent");
        // The boost point sits two levels down, so its offset has to be summed over the parents:
        // (0, 1, 0) plus (0, 0, -1) gives the (0, 1, -1) that the first test expects.
        fxParent.GetTransform().SetLocalPosition({0, 1, 0});
        auto& boostPoint = fxParent.CreateChild("Boost");
        boostPoint.GetTransform().SetLocalPosition({0, 0, -1});
        return go.AddComponent<MowerAvatarView>(a, nullptr, glm::vec3(0), &trigger, &boostPoint.GetTransform(),
                                                &boostPoint.GetTransform());
    }
    void SetUp() override {
        root = &pump.TestScene().CreateGameObject("Hero");
        // Radius 1 for the Mower and 2 for the Driver; the later expectations of 2 rest on this
        // difference.
        mower = &Mower(EAvatar::Mower, 1.0f);
        driver = &Mower(EAvatar::Driver, 2.0f);
        farmer = &root->CreateChild("Farmer").AddComponent<FarmerAvatarView>(EAvatar::Farmer, nullptr, glm::vec3(0));
        // The avatar is chosen before Construct and Begin, so the start itself has to apply the
        // profile's value; no change event follows it.
        profile->AcitveAvatar.SetValue(EAvatar::Driver);
        avatar = &root->AddComponent<HeroAvatar>();
        avatar->Construct(profile);
        avatar->Begin();
    }
};

TEST_F(HeroAvatarTest, OnlyTheActiveBodyIsShown) {
    EXPECT_TRUE(driver->GetGameObject().ActiveSelf());
    EXPECT_FALSE(mower->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(avatar->HayTriggerRadius(), 2.0f);
    EXPECT_EQ(avatar->GetBoostEffectOffset(EAvatar::Driver), glm::vec3(0, 1, -1));
}

// Force collecting is switched on while the Driver is active, and after the switch it must read
// false, because the Farmer has no trigger to carry it. The radius falls to 0 and the boost offset
// comes back empty, so callers must check the offset before they use it.
TEST_F(HeroAvatarTest, FarmerHasNoTriggerNoForceAndNoBoostPoint) {
    avatar->SetForceCollectState(true);
    profile->AcitveAvatar.SetValue(EAvatar::Farmer);
    EXPECT_FALSE(driver->GetGameObject().ActiveSelf());
    EXPECT_TRUE(farmer->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(avatar->HayTriggerRadius(), 0.0f);
    EXPECT_FALSE(avatar->ForceCollectState());
    EXPECT_FALSE(avatar->GetBoostEffectOffset(EAvatar::Farmer));
    EXPECT_EQ(avatar->GetFarmerBackpack(), nullptr);
}

// The radius is set while the Driver is active, and the Mower then reports 5 instead of its own 1.
// Widening just the visible body would lose the boost on a switch.
TEST_F(HeroAvatarTest, GatheringBoostWidensEveryMowerViewSoItSurvivesASwitch) {
    avatar->SetHayTriggerRadius(5.0f);
    profile->AcitveAvatar.SetValue(EAvatar::Mower);
    EXPECT_FLOAT_EQ(avatar->HayTriggerRadius(), 5.0f);
}

TEST_F(HeroAvatarTest, FacadeKeepsTheHeightAndRoutesMaxDamageToTheDiscs) {
    auto controller = std::make_shared<game::testing::FakeHeroController>();
    auto& facade = root->AddComponent<HeroFacade>();
    auto& fxGo = root->CreateChild("Sparks");
    auto& system = fxGo.AddComponent<engine::ParticleSystem>();
    auto& sparks = fxGo.AddComponent<ParticleFX>(&system);
    auto& disc = root->CreateChild("Disc").AddComponent<SawDiscFx>(&sparks);
    // Just the collaborators that this test reaches are filled in; the rest keep their defaults.
    HeroFacade::Collaborators c;
    c.heroController = controller;
    c.sawDiscFxs = {&disc};
    c.heroAvatar = avatar;
    facade.Construct(c);
    root->GetTransform().SetPosition({0, 2, 0});
    // The requested height of 9 is dropped and the root stays at its own 2, while x and z are
    // taken over.
    facade.SetActive(true, {5, 9, 6}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(root->GetTransform().Position(), glm::vec3(5, 2, 6));
    // One call has two effects: it raises the controller's max damage flag and starts the disc
    // effect, which in turn plays its particle system.
    facade.PlayStopBoostFx(true, EBoost::MaxDamage);
    EXPECT_TRUE(controller->isMaxDamage.Value());
    EXPECT_TRUE(disc.IsPlayingMaxDamage());
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_EQ(facade.FarmerBackpack(), nullptr);
    // The radius comes through the avatar from the active Driver.
    EXPECT_FLOAT_EQ(facade.HayTriggerRadius(), 2.0f);
}

// Pause must not leave a mark on a stopped system, or the Unpause after it would start an effect
// that nobody played. Once the effect is playing, the same pair stops and resumes it.
TEST(ParticleFXTest, PauseOnAStoppedSystemDoesNothingAndUnpauseDoesNotStartIt) {
    engine::testing::FramePump pump;
    auto& go = pump.TestScene().CreateGameObject("Fx");
    auto& system = go.AddComponent<engine::ParticleSystem>();
    auto& fx = go.AddComponent<ParticleFX>(&system);
    fx.Pause();
    fx.Unpause();
    EXPECT_FALSE(system.IsPlaying());
    fx.Play();
    fx.Pause();
    EXPECT_TRUE(system.IsPaused());
    fx.Unpause();
    EXPECT_TRUE(system.IsPlaying());
    fx.PlayStop(false);
    EXPECT_FALSE(system.IsEmitting());
}

TEST(HeroBoostFxTest, DuplicateTypeThrowsAndMissingEffectsAreNamed) {
    // Two entries for one boost type are refused in the constructor, even when both effects are
    // null, so each type has at most one effect.
    EXPECT_THROW(HeroBoostFx({{EBoost::GatherArea, nullptr}, {EBoost::GatherArea, nullptr}}), std::invalid_argument);
    BoostsConfig config;
    // All four boosts are configured but just two are given effects below. EndlessTrunk is the one
    // reported: MaxDamage is left out, as the saw discs show that boost.
    for (EBoost b : {EBoost::GatherArea, EBoost::BladeSize, EBoost::EndlessTrunk, EBoost::MaxDamage}) {
        BoostData data;
        data.Type = b;
        config.Boosters.push_back(data);
    }
    EXPECT_EQ(HeroBoostFx::MissingEffects(config, {EBoost::GatherArea, EBoost::BladeSize}),
              std::vector<EBoost>{EBoost::EndlessTrunk});
    // The check returns its complaint as text, and an empty string means that nothing is missing.
    EXPECT_EQ(HeroBoostFx::CheckBoosts(config, {EBoost::GatherArea, EBoost::BladeSize}),
              "Boosters: no hero effect for boost EndlessTrunk");
    EXPECT_EQ(HeroBoostFx::CheckBoosts(config, {EBoost::GatherArea, EBoost::BladeSize, EBoost::EndlessTrunk}), "");
}

TEST(HeroFarmerSwapFxTest, PuffsWhenTheFarmerComesOrGoesOnly) {
    engine::testing::FramePump pump;
    auto profile = std::make_shared<GameProfile>();
    profile->AcitveAvatar.SetValue(EAvatar::Mower);
    auto& go = pump.TestScene().CreateGameObject("Swap");
    auto& system = go.AddComponent<engine::ParticleSystem>();
    // A looping effect would go on emitting by itself; a puff has to be a single burst.
    system.GetSettings().loop = false;
    int plays = 0;
    auto& fx = go.AddComponent<ParticleFX>(&system);
    auto& farmerPoint = pump.TestScene().CreateGameObject("FarmerPoint");
    farmerPoint.GetTransform().SetPosition({3, 0, 3});
    auto& swap = go.AddComponent<HeroFarmerSwapFx>(
        &fx, std::vector<AvatarFxPoint>{{EAvatar::Farmer, &farmerPoint.GetTransform()}});
    swap.Construct(profile);
    swap.Begin();
    // Counts a puff if the system is emitting, then stops it, so that the next count sees just
    // what the next avatar change started.
    auto count = [&] {
        if (system.IsEmitting()) ++plays;
        system.Stop();
    };
    // Beginning with the Mower active is no change of avatar and gives no puff.
    count();
    EXPECT_EQ(plays, 0);
    // Mower to Driver involves no farmer, so it stays quiet.
    profile->AcitveAvatar.SetValue(EAvatar::Driver);
    count();
    EXPECT_EQ(plays, 0);
    profile->AcitveAvatar.SetValue(EAvatar::Farmer);
    count();
    // The effect is moved to the point of the avatar that arrives, here the farmer's (3, 0, 3).
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(go.GetTransform().Position(), glm::vec3(3, 0, 3));
    profile->AcitveAvatar.SetValue(EAvatar::Mower);
    count();
    EXPECT_EQ(plays, 2);
    EXPECT_EQ(go.GetTransform().Position(), glm::vec3(0, 0, 0));  // no point for the mower: the origin
}

// The argument counts from 0 while the range counts from 1, and both ends are included. For {3,
// 5}, index 2 is level 3 and index 4 is level 5, so both show; index 1 (level 2) and index 5
// (level 6) do not.
TEST(HeroTrailActivatorTest, RangeCountsLevelsFromOne) {
    std::vector<glm::ivec2> ranges{{3, 5}};
    EXPECT_FALSE(HeroTrailActivator::IsShown(ranges, 1));
    EXPECT_TRUE(HeroTrailActivator::IsShown(ranges, 2));
    EXPECT_TRUE(HeroTrailActivator::IsShown(ranges, 4));
    EXPECT_FALSE(HeroTrailActivator::IsShown(ranges, 5));
}

// The time for one turn is 60 / 30 = 2 seconds. A speed of 0 gives 0 instead of an infinite time,
// so a caller must read 0 as no rotation.
TEST(ObjectRotatorTest, ThirtyTurnsPerMinuteIsOneEveryTwoSeconds) {
    EXPECT_FLOAT_EQ(ObjectRotator::LoopSeconds(30.0f), 2.0f);
    EXPECT_FLOAT_EQ(ObjectRotator::LoopSeconds(0.0f), 0.0f);
}

// The driver offset belongs to the skin, so showing a skin has to move the driver as well as swap
// the objects. The steps build on each other in order.
TEST(HeroSkinTest, PreviewMovesTheDriverAndUsedRestoresAndUnknownHidesAll) {
    engine::testing::FramePump pump;
    auto profile = std::make_shared<GameProfile>();
    profile->UsedSkin.SetValue(ESkin::Default);
    auto skins = std::make_shared<SkinsConfig>();
    skins->SkinConfigs[ESkin::Default].Prefab = "a";
    skins->SkinConfigs[ESkin::Default].DriverOffset = {0, 1, 0};
    skins->SkinConfigs[ESkin::Skin01].Prefab = "b";
    skins->SkinConfigs[ESkin::Skin01].DriverOffset = {0, 2, 0};
    auto& hero = pump.TestScene().CreateGameObject("Hero");
    auto& driverGo = hero.CreateChild("Driver");
    auto& holder = hero.CreateChild("Skins");
    auto& skin = holder.AddComponent<HeroSkin>(&driverGo.GetTransform(), nullptr);
    // Stands in for the prefab loader: it makes an empty child named after the prefab, which is
    // enough to check what is shown. Construct applies the used skin by itself, without a
    // SetActive call.
    skin.Construct(skins, profile, [](const TemplateName& name, engine::Transform& parent) {
        return &parent.GetGameObject().CreateChild(name);
    });
    EXPECT_TRUE(skin.SkinObject(ESkin::Default)->ActiveSelf());
    EXPECT_EQ(driverGo.GetTransform().LocalPosition(), glm::vec3(0, 1, 0));
    skin.SetActive(ESkin::Skin01);
    EXPECT_FALSE(skin.SkinObject(ESkin::Default)->ActiveSelf());
    EXPECT_EQ(driverGo.GetTransform().LocalPosition(), glm::vec3(0, 2, 0));
    // SetActive was just a preview: it left UsedSkin alone, so SetUsed can find its way back to
    // Default.
    skin.SetUsed();
    EXPECT_EQ(driverGo.GetTransform().LocalPosition(), glm::vec3(0, 1, 0));
    // Cybertrack has no entry in the config, so no object can be shown for it and both others are
    // hidden. The driver stays at (0, 1, 0), where SetUsed put it.
    skin.SetActive(ESkin::Cybertrack);
    EXPECT_FALSE(skin.SkinObject(ESkin::Default)->ActiveSelf());
    EXPECT_FALSE(skin.SkinObject(ESkin::Skin01)->ActiveSelf());
    EXPECT_EQ(driverGo.GetTransform().LocalPosition(), glm::vec3(0, 1, 0));
}

}  // namespace
