// Bootstrap's process-wide settings and the one-frame particle pre-warm.

#include "core/startup/Bootstrap.h"
#include "core/startup/HapticPlugin.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Each test gets its own pump, configs and parent object. The pump is declared first, so it is
// built before the other members and destroyed after them, and `parent` is a borrowed pointer into
// its test scene.
class StartupBootstrap : public ::testing::Test {
protected:
    void SetUp() override {
        // A height of 2 and a time of 1 make the expected gravity a round number, -16.
        hay->JumpHeight = 2.0f;
        hay->JumpTime = 1.0f;
        preInit->Particles = {"Sparks", "Dust"};
        for (const char* name : {"Sparks", "Dust"}) {
            // The lambda takes `name` by value because the prefab table calls it after the loop
            // variable is gone; a reference would dangle.
            pump.App().Prefabs().Register(name, [name](engine::Scene& scene) -> engine::GameObject& {
                engine::GameObject& effect = scene.CreateGameObject(name);
                effect.AddComponent<engine::ParticleSystem>();
                return effect;
            });
        }
        parent = &pump.TestScene().CreateGameObject("Bootstrap").GetTransform();
    }

    // The configs are passed as shared pointers. A test that wants other values writes them before
    // it calls this.
    Bootstrap Make() { return Bootstrap(pump.App(), *parent, preInit, std::make_shared<EditorConfig>(), hay); }

    engine::testing::FramePump pump;
    std::shared_ptr<HayConfig> hay = std::make_shared<HayConfig>();
    std::shared_ptr<PreInitConfig> preInit = std::make_shared<PreInitConfig>();
    engine::Transform* parent = nullptr;
};

TEST_F(StartupBootstrap, SetsFrameRateTweenCapacityAndHaptics) {
    // Building the object is not enough: the values below are checked after Initialize. The tween
    // and haptic ones are read through static calls, not through `bootstrap`.
    auto bootstrap = Make();
    bootstrap.Initialize();
    EXPECT_EQ(pump.GetTime().TargetFrameRate(), 60);
    EXPECT_EQ(engine::TweenManager::TweenCapacity(), 5000);
    EXPECT_EQ(engine::TweenManager::SequenceCapacity(), 2500);
    EXPECT_EQ(HapticPlugin::LightPulseDuration(), 30);
    EXPECT_EQ(HapticPlugin::LightPulseAmplitude(), 80);
    EXPECT_TRUE(HapticPlugin::IsEnabled());
}

// A piece thrown up at v = g t/2 rises v^2 / 2g = g t^2 / 8 = JumpHeight in half of JumpTime.
TEST_F(StartupBootstrap, GravityMakesTheHayJumpAParabolaOfTheConfiguredTimeAndHeight) {
    auto bootstrap = Make();
    bootstrap.Initialize();
    const glm::vec3 g = engine::Physics::Gravity();
    EXPECT_FLOAT_EQ(g.x, 0.0f);
    EXPECT_FLOAT_EQ(g.z, 0.0f);
    EXPECT_FLOAT_EQ(g.y, -16.0f);  // 2 * 2 / 0.5^2
    const float t = hay->JumpTime;
    // With g = 16 and t = 1 this is 16 * 1 / 8 = 2, the configured height.
    const float apex = -g.y * t * t / 8.0f;
    EXPECT_FLOAT_EQ(apex, hay->JumpHeight);
}

// The project context initializes during a frame; the effects go at the end of the next one.
TEST_F(StartupBootstrap, PrewarmedEffectsExistForExactlyOneFrame) {
    auto bootstrap = Make();
    // Declared before the hook is added, since the lambda captures it by reference and uses it to
    // take itself off.
    engine::HookHandle once;
    once = pump.App().AddStageHook(engine::FrameStage::Scheduler, [&] {
        bootstrap.Initialize();
        // Without this the second pump would run Initialize again and pre-warm a new set of
        // effects.
        once.Remove();
    });
    pump.Pump(1);
    ASSERT_EQ(bootstrap.Prewarmed().size(), 2u);
    // A copy, because the bootstrap's own list is empty after the next frame. The copied
    // references still tell whether their objects live: they test false once the object is
    // destroyed.
    std::vector<engine::Ref<engine::GameObject>> effects = bootstrap.Prewarmed();
    for (auto& effect : effects) {
        ASSERT_TRUE(effect);
        EXPECT_EQ(effect->GetTransform().Parent(), parent);
        EXPECT_EQ(effect->GetTransform().Position(), Bootstrap::PrewarmPosition);
        EXPECT_TRUE(effect->GetComponent<engine::ParticleSystem>()->IsPlaying());
    }
    EXPECT_EQ(effects[0]->Name(), "Sparks");
    EXPECT_EQ(effects[1]->Name(), "Dust");

    bool aliveDuringNextFrame = true;
    // Samples the effects from inside the second frame, as after the pump they are already gone.
    // One dead effect turns the flag false for good.
    auto check = pump.App().AddStageHook(engine::FrameStage::Update, [&] {
        for (auto& effect : effects) aliveDuringNextFrame = aliveDuringNextFrame && effect;
    });
    pump.Pump(1);
    check.Remove();
    EXPECT_TRUE(aliveDuringNextFrame);
    for (auto& effect : effects) EXPECT_FALSE(effect) << "still there after the next frame";
    EXPECT_TRUE(bootstrap.Prewarmed().empty());
}

TEST_F(StartupBootstrap, AnEffectThatIsNotARegisteredPrefabIsSkippedWithAWarning) {
    // The capture has to exist before Initialize runs, or the warning would go unrecorded.
    engine::LogCapture log;
    preInit->Particles = {"Sparks", "NoSuchEffect"};
    auto bootstrap = Make();
    bootstrap.Initialize();
    // The unknown name costs only its own entry: "Sparks" is still created, so one effect is left
    // of two names.
    EXPECT_EQ(bootstrap.Prewarmed().size(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "NoSuchEffect"));
}

}  // namespace
}  // namespace game
