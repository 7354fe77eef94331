#pragma once
// The game as main starts it, on the frame pump with the designers' data and the engine pieces
// the host adds (physics world, camera brain, renderer on the null device), run until the first
// island's level is ready. Keys are fed through the same input the joystick reads.

#include "core/config/RootConfig.h"
#include "core/level/IGcLevel.h"
#include "game/GameMain.h"
#include "game/bindings/HeroBindings.h"
#include "game/scenes/GameScenes.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/input/InputScriptEvent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/MemoryPrefs.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Renderer.h"
#include "sdk/core/Quorlane.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <memory>

namespace game {

class GameRunFixture : public ::testing::Test {
protected:
    // Starts the game on `prefs` and pumps until the first island's level is ready; call it with
    // ASSERT_NO_FATAL_FAILURE from SetUp.
    void StartGame() {
        engine::Log::SetConsole(false);
        sdk::Quorlane::ResetForTests();
        HeroBindings::ApplyCollisionMatrix(physics.Matrix());
        GameOptions options;
        options.prefs = &prefs;
        options.sdk.Prefs = &prefs;
        options.sdk.AppEvents = &appEvents;
        options.input = &input;
        game = std::make_unique<GameMain>(pump.App(), options);
        game->Start();
        ASSERT_TRUE(pump.PumpUntil(
            [&] {
                engine::di::Container* main = GameScenes::SceneContainer(pump.App(), game->Config().Scenes->Main);
                engine::di::Container* island =
                    GameScenes::SceneContainer(pump.App(), game->Config().Scenes->Islands.front());
                return main && island && main->Resolve<IGcLevel>()->IsLevelLoaded();
            },
            60 * 30));
    }
    void TearDown() override {
        game.reset();
        sdk::Quorlane::ResetForTests();
        engine::Log::SetConsole(true);
    }

    engine::Scene* PlatformScene() { return pump.App().Scenes().GetSceneByName(game->Config().Scenes->Platform); }

    void Key(SDL_Scancode key, bool down) {
        engine::InputScriptEvent e;
        e.kind = engine::InputScriptEvent::EKind::Key;
        e.key = key;
        e.down = down;
        input.Apply(e);
    }

    engine::testing::FramePump pump;
    engine::NullDevice device;
    engine::Renderer renderer{pump.App(), device, nullptr};
    engine::PhysicsWorld physics{pump.App()};
    engine::CameraBrain brain{pump.App(), renderer.MainCamera()};
    engine::Input input;
    engine::MemoryPrefs prefs;
    engine::AppEvents appEvents;
    std::unique_ptr<GameMain> game;
};

}  // namespace game
