/*
 * Builds small props in a test scene, hits them and checks how they burst, hop, shrink and vanish.
 * The props live in a scene owned by a hand-stepped frame pump, which also drives the physics
 * world and the tweens, so time passes only while a test pumps. A typical test builds a prop,
 * pumps its start-up frames, pushes a collider straight into its trigger, pumps again and reads
 * velocities, layers and scales. The fence test lets the physics find the contact instead. Two
 * further tests parse prop layouts and need no scene.
 */
#include "core/utils/Layers.h"
#include "game/bindings/HeroBindings.h"
#include "world/props/Destructible.h"
#include "world/props/Jumpable.h"
#include "world/props/PropLayout.h"
#include "world/props/PropPrefabs.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace game {
namespace {

// Each range has equal ends, so a random draw from it can give just one number and the tests can
// expect exact speeds: 4 outwards and 3 up for a part, 5 for a hop. Only the spin still varies.
// The two arguments set when the shrink starts and how long it takes.
std::shared_ptr<DestructiblesConfig> Values(float delay = 1.0f, float duration = 0.5f) {
    auto c = std::make_shared<DestructiblesConfig>();
    c->TorqueImpulseMax = 2;
    c->VelocityImpulseRange = {4, 4};
    c->VelocityUpAddon = 3;
    c->JumpVelocityImpulseRange = {5, 5};
    c->JumpMaxAngle = 0;
    c->DisappearDelay = delay;
    c->DisappearDuration = duration;
    return c;
}

class PropsFixture : public ::testing::Test {
protected:
    // Without gravity a part keeps its launch velocity, so it can be compared to within 1e-3.
    // Normal gravity would take about 0.16 m/s off in a single 60th of a second.
    void SetUp() override { engine::Physics::SetGravity({0, 0, 0}); }
    // Gravity and the tween manager are shared by the whole process, so whatever this test leaves
    // in them would reach the next one. The tweens are killed here, while the fixture's members
    // are still alive, because gtest calls TearDown before it destroys the fixture.
    void TearDown() override {
        engine::Physics::SetGravity({0, -9.81f, 0});
        engine::TweenManager::Shared().KillAll();
    }

    // Makes a small box as a child of the given object; the position is local to that parent. It
    // comes back switched off, so a caller that wants it shown from the start, as the flower does,
    // must switch it on.
    engine::MeshRenderer& Part(engine::GameObject& parent, glm::vec3 at) {
        engine::GameObject& go = parent.CreateChild("Part");
        go.GetTransform().SetLocalPosition(at);
        auto mesh = std::make_shared<engine::Mesh>(engine::Mesh::Box({0.2f, 0.2f, 0.2f}));
        auto& r =
            go.AddComponent<engine::MeshRenderer>(mesh, std::make_shared<engine::Material>(engine::Shader::Lit()));
        go.SetActive(false);
        return r;
    }

    // A prop at (10, 0, 0) under a holder, with a part at its centre and one a metre along +x.
    Destructible& Prop(bool flower = false, std::shared_ptr<const DestructiblesConfig> override = nullptr) {
        // The prop switches itself off when it bursts, which would hide its children too. The
        // holder gives the parts a parent that stays active, and the tests check that they end up
        // there.
        engine::GameObject& holder = scene.CreateGameObject("Holder");
        engine::GameObject& go = holder.CreateChild("Prop");
        go.GetTransform().SetPosition({10, 0, 0});
        go.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
        Destructible::Setup setup;
        // The null in the middle makes each burst prove that it skips empty slots. The usable
        // parts are therefore at indices 0 and 2.
        setup.Parts = {&Part(go, {0, 0, 0}), nullptr, &Part(go, {1, 0, 0})};
        if (flower)
            for (auto* p : setup.Parts)
                if (p) p->GetGameObject().SetActive(true);
        setup.Flower = flower;
        setup.ConfigOverride = std::move(override);
        auto& d = go.AddComponent<Destructible>(std::move(setup));
        // Config and random source are handed in after the component is added but before the first
        // pumped frame. When an override is given, its values win over this config.
        d.SetConfig(config);
        d.SetRandom(&random);
        return d;
    }
    // Far from every prop: the tests hand its hits in themselves.
    engine::Collider& Body() {
        // A new solid box on each call, so a second hit comes from a different collider than the
        // first.
        engine::GameObject& go = scene.CreateGameObject("HeroBody");
        go.GetTransform().SetPosition({-50, 0, 0});
        return go.AddComponent<engine::BoxCollider>();
    }
    // Pushes the collider into the enter event of the prop's trigger colliders and passes over the
    // solid ones. The reaction runs inside this call, so a test can check IsDead before pumping
    // another frame.
    void Hit(engine::GameObject& prop, engine::Collider& other) {
        for (auto* c : prop.GetComponents<engine::Collider>())
            if (c->IsTrigger()) c->OnTriggerEnter.OnNext(&other);
    }
    // Gives null until the part has been launched, which is how the tests tell a flying part from
    // a resting one. The part itself must not be null, so index 1 of a prop from Prop() can't be
    // passed.
    engine::Rigidbody* BodyOf(engine::MeshRenderer* part) {
        return part->GetGameObject().GetComponent<engine::Rigidbody>();
    }

    // The pump comes first because the world, the tween driver and the scene are all taken from it
    // in their initialisers. Members are destroyed in reverse order, so the world and the driver
    // go before the pump does.
    engine::testing::FramePump pump;
    engine::PhysicsWorld world{pump.App()};
    engine::TweenDriver tweens{pump.App()};
    engine::Scene& scene = pump.TestScene();
    // Props get this same object, so a test that needs other values changes it before building the
    // prop.
    std::shared_ptr<DestructiblesConfig> config = Values();
    // The fixed seed makes the random spins and leans repeat from run to run.
    engine::Random random{7};
};

TEST_F(PropsFixture, ABurstSendsEachPartOffAsABodyOnTheNoPlayerLayer) {
    Destructible& prop = Prop();
    // Two frames take the prop past its start: the parts are shown in the first and hidden in the
    // second, so the burst begins with them switched off.
    pump.Pump(2);
    EXPECT_EQ(prop.GetGameObject().Layer(), Layers::Destructibles);
    Hit(prop.GetGameObject(), Body());
    EXPECT_TRUE(prop.IsDead());
    EXPECT_FALSE(prop.GetGameObject().ActiveSelf());
    engine::Transform* holder = prop.GetGameObject().GetTransform().Parent();
    for (auto* part : {prop.Parts()[0], prop.Parts()[2]}) {
        engine::GameObject& go = part->GetGameObject();
        EXPECT_TRUE(go.ActiveInHierarchy());
        // The parts must have left the prop by now, since it is inactive and would hide them.
        EXPECT_EQ(go.GetTransform().Parent(), holder);
        EXPECT_EQ(go.Layer(), Layers::DestructiblesNoPlayer);
        EXPECT_NE(go.GetComponent<engine::MeshCollider>(), nullptr);
        ASSERT_NE(BodyOf(part), nullptr);
    }
    // Changing parent must keep the world position: the prop's 10 plus the part's own 1 gives 11.
    EXPECT_NEAR(prop.Parts()[2]->GetGameObject().GetTransform().Position().x, 11.0f, 1e-4f);

    pump.Pump();
    // The part at the centre goes straight up; the other outwards along +x and up.
    const glm::vec3 centre = BodyOf(prop.Parts()[0])->Velocity();
    EXPECT_NEAR(centre.x, 0, 1e-3f);
    // With no sideways offset from the prop's centre there is no outward direction, so only
    // VelocityUpAddon, 3, is left.
    EXPECT_NEAR(centre.y, 3, 1e-3f);
    EXPECT_NEAR(centre.z, 0, 1e-3f);
    const glm::vec3 side = BodyOf(prop.Parts()[2])->Velocity();
    // The part sits one metre along +x, so its direction is (1, 0, 0). Times the 4 of
    // VelocityImpulseRange and with 3 added upwards, that makes (4, 3, 0).
    EXPECT_NEAR(side.x, 4, 1e-3f);
    EXPECT_NEAR(side.y, 3, 1e-3f);
    const glm::vec3 spin = BodyOf(prop.Parts()[2])->AngularVelocity();
    // The spin is drawn at random, so only its limits can be checked: it is not zero, and its x
    // stays within TorqueImpulseMax, 2, plus a little rounding.
    EXPECT_GT(glm::length(spin), 0.0f);
    EXPECT_LE(std::abs(spin.x), 2.0f + 1e-4f);
}

TEST_F(PropsFixture, TheBurstsEffectLeavesThePropWhereItStandsAndPlays) {
    // Built by hand because Prop() attaches no effect. This prop stands at the root of the scene,
    // so an effect that leaves it ends up with no parent at all.
    engine::GameObject& go = scene.CreateGameObject("Prop");
    go.GetTransform().SetPosition({4, 0, 2});
    go.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
    engine::GameObject& fxObject = go.CreateChild("Fx");
    fxObject.GetTransform().SetLocalPosition({0, 1, 0});
    auto& fx = fxObject.AddComponent<engine::ParticleSystem>();
    Destructible::Setup setup;
    setup.Parts = {&Part(go, {1, 0, 0})};
    setup.FxDestroyed = &fx;
    go.AddComponent<Destructible>(std::move(setup)).SetConfig(config);
    pump.Pump(2);
    Hit(go, Body());
    // The prop hides itself; its effect must stay shown, in place, and play.
    EXPECT_EQ(fxObject.GetTransform().Parent(), nullptr);
    EXPECT_TRUE(fxObject.ActiveInHierarchy());
    const glm::vec3 at = fxObject.GetTransform().Position();
    // The prop's (4, 0, 2) plus the effect's local (0, 1, 0) gives (4, 1, 2), so leaving the prop
    // must not move the effect.
    EXPECT_NEAR(glm::length(at - glm::vec3(4, 1, 2)), 0, 1e-4f);
    EXPECT_TRUE(fx.IsPlaying());
}

TEST_F(PropsFixture, ASecondHitAfterTheBurstChangesNothing) {
    Destructible& prop = Prop();
    pump.Pump(2);
    Hit(prop.GetGameObject(), Body());
    pump.Pump();
    const glm::vec3 before = BodyOf(prop.Parts()[2])->Velocity();
    // The event is raised by hand even though the prop is now inactive, so the component itself
    // has to ignore it. A second launch would add another (4, 3, 0) to the part's velocity or a
    // second Rigidbody, and the two checks below look for these.
    Hit(prop.GetGameObject(), Body());
    pump.Pump();
    EXPECT_NEAR(glm::length(BodyOf(prop.Parts()[2])->Velocity() - before), 0, 1e-3f);
    EXPECT_EQ(prop.Parts()[2]->GetGameObject().GetComponents<engine::Rigidbody>().size(), 1u);
}

TEST_F(PropsFixture, OnlyABodyBurstsAProp) {
    Destructible& prop = Prop();
    pump.Pump(2);
    auto& reach = scene.CreateGameObject("HayReach").AddComponent<engine::SphereCollider>(1.6f);
    // The other collider is a trigger too, unlike the solid box from Body(). A reach volume that
    // merely overlaps a prop must not burst it.
    reach.SetIsTrigger(true);
    Hit(prop.GetGameObject(), reach);
    EXPECT_FALSE(prop.IsDead());
}

TEST_F(PropsFixture, APlayersPropNeverReactsAndKeepsItsLayer) {
    engine::GameObject& go = scene.CreateGameObject("Prop");
    // Set before the first frame, because an ordinary prop is moved to the Destructibles layer as
    // it starts and this one must stay where it was put.
    go.SetLayer(Layers::Hero);
    go.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
    Destructible::Setup setup;
    setup.Player = true;
    setup.Parts = {&Part(go, {1, 0, 0})};
    auto& prop = go.AddComponent<Destructible>(std::move(setup));
    pump.Pump(2);
    Hit(go, Body());
    EXPECT_FALSE(prop.IsDead());
    EXPECT_EQ(go.Layer(), Layers::Hero);
    EXPECT_TRUE(go.ActiveSelf());
}

// The first frame shows the hidden parts and the second hides them again. The flower's exception
// is checked in the stem test further down.
TEST_F(PropsFixture, PartsAreDrawnForOneFrameAtStartUnlessAFlower) {
    Destructible& prop = Prop();
    pump.Pump();
    EXPECT_TRUE(prop.Parts()[2]->GetGameObject().ActiveSelf());
    pump.Pump();
    EXPECT_FALSE(prop.Parts()[2]->GetGameObject().ActiveSelf());
}

TEST_F(PropsFixture, ABurstInTheFirstFrameKeepsItsPartsFlying) {
    Destructible& prop = Prop();
    pump.Pump();
    // This hit lands between the frame that shows the parts and the one that hides them. The burst
    // must cancel that pending hide, or the next frame would switch off parts already in flight.
    Hit(prop.GetGameObject(), Body());
    pump.Pump(2);
    EXPECT_TRUE(prop.Parts()[2]->GetGameObject().ActiveSelf());
}

TEST_F(PropsFixture, AFlowerKeepsItsStemWhileThePetalsFly) {
    Destructible& flower = Prop(true);
    pump.Pump(2);
    EXPECT_TRUE(flower.Parts()[2]->GetGameObject().ActiveSelf());  // no preload hides the petals
    Hit(flower.GetGameObject(), Body());
    // An ordinary prop is inactive at this point. A flower stays active, so whatever is not in its
    // parts list remains visible.
    EXPECT_TRUE(flower.GetGameObject().ActiveSelf());
    EXPECT_NE(BodyOf(flower.Parts()[2]), nullptr);
}

TEST_F(PropsFixture, PartsShrinkAfterTheDelayAndEndHidden) {
    Destructible& prop = Prop();
    pump.Pump(2);
    Hit(prop.GetGameObject(), Body());
    // The reference is used to the end of the test, so a finished part has to be hidden and not
    // destroyed.
    engine::Transform& part = prop.Parts()[2]->GetGameObject().GetTransform();
    pump.PumpSeconds(0.9);
    EXPECT_FLOAT_EQ(part.LocalScale().x, 1.0f);
    pump.PumpSeconds(0.35);  // 1.25 s: half way through the 0.5 s shrink
    EXPECT_GT(part.LocalScale().x, 0.05f);
    EXPECT_LT(part.LocalScale().x, 0.95f);
    // This brings the total to 1.65 s, past the 1 s delay plus the 0.5 s shrink.
    pump.PumpSeconds(0.4);
    EXPECT_FALSE(part.GetGameObject().ActiveSelf());
}

TEST_F(PropsFixture, AnOverrideAssetGivesEveryValue) {
    // Each number differs from the fixture's config, which the prop receives as well, so a value
    // read from the wrong one would show up.
    auto override = Values(0.2f, 0.1f);
    override->VelocityUpAddon = 7;
    override->VelocityImpulseRange = {1, 1};
    Destructible& prop = Prop(false, override);
    pump.Pump(2);
    Hit(prop.GetGameObject(), Body());
    pump.Pump();
    EXPECT_NEAR(BodyOf(prop.Parts()[2])->Velocity().x, 1, 1e-3f);
    EXPECT_NEAR(BodyOf(prop.Parts()[2])->Velocity().y, 7, 1e-3f);
    // The override ends at 0.2 + 0.1 = 0.3 s. With the fixture's config the part would still be
    // waiting out its 1 s delay and be visible.
    pump.PumpSeconds(0.4);
    EXPECT_FALSE(prop.Parts()[2]->GetGameObject().ActiveSelf());
}

TEST_F(PropsFixture, AnIslandUnloadedDuringTheDelayLeavesNothingBehind) {
    // A second scene lets the prop disappear while the app, the physics world and the tweens keep
    // running.
    engine::Scene& island = pump.App().Scenes().CreateScene("Island");
    Destructible* prop = nullptr;
    {
        engine::GameObject& go = island.CreateGameObject("Prop");
        go.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
        Destructible::Setup setup;
        setup.Parts = {&Part(go, {1, 0, 0})};
        prop = &go.AddComponent<Destructible>(std::move(setup));
        prop->SetConfig(config);
    }
    pump.Pump(2);
    Hit(prop->GetGameObject(), Body());
    // The unload starts inside the 1 s delay, with the shrink still to come. The pointer to the
    // prop must not be used after this; the 2 s pumped next outlast the full 1.5 s.
    pump.App().Scenes().UnloadSceneAsync("Island");
    // Under the sanitizers a call into the gone prop or its parts would be reported here.
    pump.PumpSeconds(2.0);
    EXPECT_EQ(engine::TweenManager::Shared().ActiveCount(), 0);
}

class JumpableFixture : public PropsFixture {
protected:
    // Makes a bush with two colliders: a trigger that notices the hero and a solid box for the
    // hop. It needs no holder, because the bush itself flies and shrinks instead of sending parts
    // off.
    Jumpable& Bush() {
        engine::GameObject& go = scene.CreateGameObject("Bush");
        auto& trigger = go.AddComponent<engine::SphereCollider>(0.6f);
        trigger.SetIsTrigger(true);
        auto& solid = go.AddComponent<engine::BoxCollider>();
        Jumpable::Setup setup;
        setup.Collider = &solid;
        setup.Trigger = &trigger;
        auto& j = go.AddComponent<Jumpable>(setup);
        j.SetConfig(config);
        j.SetRandom(&random);
        return j;
    }
};

TEST_F(JumpableFixture, ABushHopsOnceAndShrinksAfterTheDelay) {
    Jumpable& bush = Bush();
    engine::GameObject& go = bush.GetGameObject();
    auto* trigger = go.GetComponent<engine::SphereCollider>();
    auto* solid = go.GetComponent<engine::BoxCollider>();
    pump.Pump();
    EXPECT_EQ(go.Layer(), Layers::Destructibles);
    // Only the trigger works while the bush stands. The hop swaps the two, so the flying bush has
    // a solid shape and no longer listens for hits.
    EXPECT_FALSE(solid->IsEnabled());
    trigger->OnTriggerEnter.OnNext(&Body());
    EXPECT_TRUE(bush.HasJumped());
    EXPECT_FALSE(trigger->IsEnabled());
    EXPECT_TRUE(solid->IsEnabled());
    EXPECT_EQ(go.Layer(), Layers::DestructiblesNoPlayer);
    auto* body = go.GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // Drag would eat into the speed during the frame before it is read, and the check wants the
    // full 5 from JumpVelocityImpulseRange.
    body->SetDrag(0);
    pump.Pump();
    EXPECT_NEAR(body->Velocity().y, 5, 1e-3f);  // JumpMaxAngle 0: straight up

    // Raised by hand although the trigger is now disabled, so the bush must remember by itself
    // that it has hopped.
    trigger->OnTriggerEnter.OnNext(&Body());
    EXPECT_EQ(go.GetComponents<engine::Rigidbody>().size(), 1u);

    pump.PumpSeconds(0.9);
    EXPECT_FLOAT_EQ(go.GetTransform().LocalScale().x, 1.0f);
    pump.PumpSeconds(0.35);
    EXPECT_LT(go.GetTransform().LocalScale().x, 0.95f);
    EXPECT_TRUE(go.ActiveSelf());
    pump.PumpSeconds(0.4);
    EXPECT_FALSE(go.ActiveSelf());
}

TEST_F(JumpableFixture, TheHopLeansAtMostTheMaxAngle) {
    // Changed before the bushes are built; they share this config object.
    config->JumpMaxAngle = 30;
    // One random source runs through the loop, so the 20 hops lean differently yet repeat on each
    // run.
    for (int i = 0; i < 20; ++i) {
        Jumpable& bush = Bush();
        // Five metres apart, so that earlier bushes still in flight don't knock into this one.
        bush.GetGameObject().GetTransform().SetPosition({5.0f * i, 0, 0});
        pump.Pump();
        bush.GetGameObject().GetComponent<engine::SphereCollider>()->OnTriggerEnter.OnNext(&Body());
        bush.GetGameObject().GetComponent<engine::Rigidbody>()->SetDrag(0);
        pump.Pump();
        const glm::vec3 v = bush.GetGameObject().GetComponent<engine::Rigidbody>()->Velocity();
        // Leaning turns the launch direction but must not change its speed.
        EXPECT_NEAR(glm::length(v), 5, 1e-3f);
        // Two tilts of up to 30 degrees each lean it by at most about 41 degrees.
        EXPECT_GT(v.y, 5 * std::cos(glm::radians(42.0f)));
    }
}

TEST_F(PropsFixture, OnTheGroundAFenceWaitsForTheHeroAndBurstsWhenItDrivesIn) {
    // The layers the prop moves between only matter with the game's own collision matrix in place.
    // It must let the boards on the no-player layer pass through the hero.
    HeroBindings::ApplyCollisionMatrix(world.Matrix());
    engine::GameObject& ground = scene.CreateGameObject("Ground");
    // The box is 1 thick and centred at -0.5, so its top lies exactly at y = 0, where the fence
    // stands.
    ground.AddComponent<engine::BoxCollider>(glm::vec3(20, 1, 20)).SetCenter({0, -0.5f, 0});
    engine::GameObject& fence = PropPrefabs::Build(scene, {EPropKind::Fence, {0, 0, 0}, 0});
    engine::GameObject& hero = scene.CreateGameObject("Hero");
    hero.SetLayer(Layers::Hero);
    // The hero's box reaches 0.5 down from 0.6, which leaves a gap of 0.1 above the ground, so no
    // friction slows it.
    hero.GetTransform().SetPosition({0, 0.6f, -4});
    hero.AddComponent<engine::BoxCollider>(glm::vec3(1, 1, 1));
    auto& body = hero.AddComponent<engine::Rigidbody>();
    body.SetUseGravity(false);
    // Standing on the ground for 30 frames must not count as a hit.
    pump.Pump(30);
    ASSERT_FALSE(fence.GetComponent<Destructible>()->IsDead());
    body.SetVelocity({0, 0, 4});
    // The hero's front face starts at z = -3.5 and covers that at 4 m/s in under 0.9 s. The 120
    // frames only stop the wait from going on for ever.
    EXPECT_TRUE(pump.PumpUntil([&] { return fence.GetComponent<Destructible>()->IsDead(); }, 120));
    // The hero drives on through: the flying boards never stop it.
    pump.Pump(10);
    EXPECT_GT(body.Velocity().z, 3.9f);
}

TEST(PropLayout, ReadsEachIslandsPropsAndLeavesOutBadEntries) {
    // The capture has to exist before Parse runs, or the errors would be missed.
    engine::LogCapture log;
    const PropLayout layout = PropLayout::Parse(R"({"Islands": {
        "Island1": [
            {"Kind": "Fence", "Position": [1, 0, 2], "Turn": 30},
            {"Kind": "Tree", "Position": [0, 0, 0]},
            {"Kind": "Bush", "Position": [0, 0]},
            {"Kind": "Bush", "Position": [3, 0, 4]}
        ],
        "Island2": {"Kind": "Crate"}
    }})",
                                                "props.json");
    ASSERT_EQ(layout.Islands.count("Island1"), 1u);
    const auto& props = layout.Islands.at("Island1");
    // The unknown kind and the two-number position are dropped and the rest keep their order, so
    // props[1] is the fourth entry of the list. The messages checked below count by the place in
    // the source list instead.
    ASSERT_EQ(props.size(), 2u);
    EXPECT_EQ(props[0].Kind, EPropKind::Fence);
    EXPECT_FLOAT_EQ(props[0].Turn, 30);
    EXPECT_EQ(props[1].Kind, EPropKind::Bush);
    EXPECT_FLOAT_EQ(props[1].Position.z, 4);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Islands.Island1[1] Kind must be"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Islands.Island1[2] Position"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Islands.Island2 must be a list"));
}

TEST(PropLayout, TheShippedLayoutReadsWhole) {
    engine::LogCapture log;
    const PropLayout layout = PropLayout::Load();
    EXPECT_EQ(layout.Islands.size(), 8u);
    // One line at Warning or above fails the test, and its text is printed with the failure.
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;
}

class PropPrefabCase : public PropsFixture, public ::testing::WithParamInterface<EPropKind> {};

// One test serves both prop types: whichever component the prefab carries decides what counts as a
// reaction. The hit goes to the prefab's own triggers, so a prefab without one would fail here.
TEST_P(PropPrefabCase, StandsOnTheDestructiblesLayerAndReactsToTheHero) {
    engine::GameObject& prop = PropPrefabs::Build(scene, {GetParam(), {2, 0, 3}, 90});
    pump.Pump(2);
    EXPECT_EQ(prop.Layer(), Layers::Destructibles);
    Hit(prop, Body());
    pump.Pump();
    if (auto* d = prop.GetComponent<Destructible>()) {
        EXPECT_TRUE(d->IsDead());
        EXPECT_FALSE(d->Parts().empty());
        // BodyOf reads through the pointer, so a prefab's parts list must hold no empty slot.
        for (auto* part : d->Parts()) EXPECT_NE(BodyOf(part), nullptr);
    } else {
        auto* j = prop.GetComponent<Jumpable>();
        ASSERT_NE(j, nullptr);
        EXPECT_TRUE(j->HasJumped());
    }
}

// The names become part of the test names, and gtest requires them to be unique. A new kind
// without a case here would also be called Bush and clash.
std::string KindName(const ::testing::TestParamInfo<EPropKind>& info) {
    switch (info.param) {
        case EPropKind::Fence:
            return "Fence";
        case EPropKind::Crate:
            return "Crate";
        case EPropKind::FlowerBed:
            return "FlowerBed";
        case EPropKind::Bush:
            break;
    }
    return "Bush";
}

// The kinds are listed by hand, so a new one is tested only once it is added here.
INSTANTIATE_TEST_SUITE_P(Kinds, PropPrefabCase,
                         ::testing::Values(EPropKind::Fence, EPropKind::Crate, EPropKind::FlowerBed, EPropKind::Bush),
                         KindName);

}  // namespace
}  // namespace game
