// Boosts in the game as main starts it, with the remote mode that lets pick-ups appear from the
// first level: a pick-up shows on cut ground after the start delay, the popup takes it, the saws
// grow and the camera zooms; a second one taken later restarts both, which end together.

#include "core/config/BoostsConfig.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraRigPrefab.h"
#include "game/scenes/GameScenes.h"
#include "hero/boosts/BoosterFacade.h"
#include "hero/boosts/BoosterSpawner.h"
#include "hero/boosts/IBoosterFacade.h"
#include "hero/boosts/IBoostsManager.h"
#include "hero/prefab/HeroPrefab.h"
#include "hero/tools/SawDiscScaler.h"
#include "services/IRemoteConfigManager.h"
#include "services/RemoteConfig.h"
#include "tests/app/game_run_fixture.h"
#include "ui/screens/UiBoostController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/rx/CompositeDisposable.h"

#include <cmath>

namespace game {
namespace {

class BoostRun : public GameRunFixture {
protected:
    void SetUp() override {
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
        // The remote values, set as the remote configuration would deliver them, before the
        // platform scene reads them; the pick-up delays shortened so the run stays short.
        bool set = false;
        ASSERT_TRUE(pump.PumpUntil(
            [&] {
                if (!set && game->HasProjectContext()) {
                    auto& project = game->ProjectContainer();
                    auto remote = project.Resolve<IRemoteConfigManager>()->GetRemoteConfig();
                    remote->BoosteSystemMode = EBoostMode::None;
                    auto boosts = project.Resolve<BoostsConfig>();
                    boosts->StartSpawnMinMaxDelay = {2, 2};
                    boosts->SpawnMinMaxDelay = {1, 1};
                    boosts->BoostDuration = 12;
                    set = true;
                }
                engine::di::Container* main = GameScenes::SceneContainer(pump.App(), game->Config().Scenes->Main);
                engine::di::Container* island =
                    GameScenes::SceneContainer(pump.App(), game->Config().Scenes->Islands.front());
                return main && island && main->Resolve<IGcLevel>()->IsLevelLoaded();
            },
            60 * 30));
        ASSERT_TRUE(set);
        engine::GameObject* hero = PlatformScene()->Find(HeroPrefab::Name, true);
        ASSERT_NE(hero, nullptr);
        heroTransform = &hero->GetTransform();
        scaler = hero->GetComponentInChildren<SawDiscScaler>(true);
        ASSERT_NE(scaler, nullptr);
        platform = GameScenes::SceneContainer(pump.App(), game->Config().Scenes->Platform);
        ASSERT_NE(platform, nullptr);
    }

    bool DriveTo(glm::vec2 target, float reach = 0.5f, int frames = 60 * 20) {
        bool reached = false;
        for (int frame = 0; frame < frames && !reached; ++frame) {
            const glm::vec3 p = heroTransform->Position();
            const float dx = target.x - p.x, dz = target.y - p.z;
            reached = std::abs(dx) < reach && std::abs(dz) < reach;
            Key(SDL_SCANCODE_S, !reached && dz < -0.3f);
            Key(SDL_SCANCODE_W, !reached && dz > 0.3f);
            Key(SDL_SCANCODE_A, !reached && dx < -0.3f);
            Key(SDL_SCANCODE_D, !reached && dx > 0.3f);
            pump.Pump();
        }
        for (auto key : {SDL_SCANCODE_W, SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D}) Key(key, false);
        return reached;
    }
    // Mows up and down the middle of the island until the pick-up shows.
    bool MowUntilAPickup(IBoosterFacade& booster) {
        for (int lap = 0; lap < 12 && !booster.IsActive(); ++lap) {
            const float x = -2.0f + static_cast<float>(lap % 5);
            Key(SDL_SCANCODE_W, true);
            pump.PumpUntil([&] { return booster.IsActive() || heroTransform->Position().z > 12.0f; }, 60 * 8);
            Key(SDL_SCANCODE_W, false);
            if (!booster.IsActive()) DriveTo({x, 2.0f}, 0.8f, 60 * 8);
        }
        return booster.IsActive();
    }
    // Drives into the pick-up; the popup opens when the hero meets its trigger.
    bool DriveIntoPickup(BoosterFacade& booster, UiBoostController& popup) {
        const glm::vec3 at = booster.GetTransform().Position();
        DriveTo({at.x, at.z}, 0.4f);
        return pump.PumpUntil([&] { return popup.IsOpen(); }, 60 * 3);
    }

    engine::Transform* heroTransform = nullptr;
    SawDiscScaler* scaler = nullptr;
    engine::di::Container* platform = nullptr;
};

TEST_F(BoostRun, APickupOnCutGroundIsTakenFromThePopupAndASecondEndsWithTheFirst) {
    auto spawner = platform->Resolve<IBoosterSpawner>();
    auto* booster = dynamic_cast<BoosterFacade*>(spawner->Booster());
    ASSERT_NE(booster, nullptr);
    auto popup = platform->Resolve<UiBoostController>();
    auto boosts = platform->Resolve<IBoostsManager>();
    engine::GameObject* rig = PlatformScene()->Find(CameraRigPrefab::Name, true);
    ASSERT_NE(rig, nullptr);
    auto* camera = rig->GetComponent<CameraController>();
    ASSERT_NE(camera, nullptr);
    // The magnet is on from the island load and never offered.
    EXPECT_TRUE(boosts->States().at(EBoost::GatherArea).Value());

    ASSERT_TRUE(DriveTo({0.0f, 2.0f}));
    ASSERT_TRUE(MowUntilAPickup(*booster));
    const EBoost first = booster->Type();
    EXPECT_EQ(first, EBoost::BladeSize);  // the first listed type that can be offered
    ASSERT_TRUE(DriveIntoPickup(*booster, *popup));
    ASSERT_TRUE(popup->IsFree());  // level 1 is the first spawn level of the mode
    ASSERT_TRUE(popup->TakeFree());
    EXPECT_FALSE(booster->IsActive());
    EXPECT_TRUE(boosts->States().at(first).Value());
    EXPECT_TRUE(camera->IsBoostPlaying());
    pump.PumpSeconds(1.0);
    EXPECT_GT(scaler->CurrentMultiplier().x, 1.0f);  // the saws grew

    // The next pick-up, taken a few seconds later, restarts both countdowns.
    pump.PumpSeconds(3.0);
    ASSERT_TRUE(MowUntilAPickup(*booster));
    const EBoost second = booster->Type();
    ASSERT_NE(second, first);
    ASSERT_TRUE(DriveIntoPickup(*booster, *popup));
    ASSERT_TRUE(popup->TakeFree());
    const auto& timers = boosts->Timers();
    EXPECT_FLOAT_EQ(timers.at(first).Value(), timers.at(second).Value());
    EXPECT_GT(timers.at(first).Value(), 11.0f);
    ASSERT_TRUE(pump.PumpUntil([&] { return !boosts->States().at(first).Value(); }, 60 * 20));
    // Both ended in the same frame.
    EXPECT_FALSE(boosts->States().at(second).Value());
    pump.PumpSeconds(1.0);
    EXPECT_FLOAT_EQ(scaler->CurrentMultiplier().x, 1.0f);
}

}  // namespace
}  // namespace game
