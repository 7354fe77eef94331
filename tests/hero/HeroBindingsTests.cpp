/*
 * Tests two parts of the hero's wiring: the bindings of the main scene, installed into a real
 * container and driven by a screen property, and the table of layers that may collide.
 */
#include "game/bindings/HeroBindings.h"

#include "core/utils/Layers.h"
#include "hero/control/IJoystickController.h"
#include "hero/taptic/ITaptic.h"
#include "hero/taptic/ITapticController.h"

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/di/SceneContext.h"
#include "engine/input/Joystick.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/rx/ReactiveProperty.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Wraps a function as an installer, so that a test can bind with its own local variables without a
// new class for each case.
struct Lambda : engine::di::Installer {
    std::function<void(engine::di::Container&)> fn;
    explicit Lambda(std::function<void(engine::di::Container&)> f) : fn(std::move(f)) {}
    void InstallBindings(engine::di::Container& c) override { fn(c); }
};

// The stick is not passed to BindMain, so it must be in the scene before the context is built.
TEST(HeroBindingsTest, MainSceneGateHidesTheStickOnALockingScreen) {
    engine::testing::FramePump pump;
    auto& scene = pump.TestScene();
    auto& stickGo = scene.CreateGameObject("Joystick");
    auto& stick = stickGo.AddComponent<engine::Joystick>();
    engine::rx::ReactiveProperty<EScreen> screen{EScreen::None};
    auto& context = scene.CreateGameObject("Context").AddComponent<engine::di::SceneContext>();
    context.AddInstaller<Lambda>([&](engine::di::Container& c) { HeroBindings::BindMain(c, screen.AsObservable()); });
    context.Build();
    // Resolving before the screen changes makes sure that the controller exists when Shop arrives.
    EXPECT_TRUE(context.GetContainer().Resolve<IJoystickController>() != nullptr);
    screen.SetValue(EScreen::Shop);
    EXPECT_FALSE(stick.GetGameObject().ActiveSelf());
}

// The two allowed pairs matter as much as the two blocked ones: blocking a whole row for Hero
// would pass the first half and let the hero run through Default and Destructibles.
TEST(HeroBindingsTest, CollisionMatrixKeepsTheHeroOutOfJumpingHay) {
    engine::CollisionMatrix m;
    HeroBindings::ApplyCollisionMatrix(m);
    EXPECT_FALSE(m.Collides(Layers::Hero, Layers::HayJump));
    EXPECT_FALSE(m.Collides(Layers::Hero, Layers::DestructiblesNoPlayer));
    EXPECT_TRUE(m.Collides(Layers::Hero, Layers::Default));
    EXPECT_TRUE(m.Collides(Layers::Hero, Layers::Destructibles));
}

}  // namespace
