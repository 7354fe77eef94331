// The hay trolley in the game as main starts it: the hero mows, drives into the station, takes
// the trolley, loads his trunk into it for coins and walks off; the trolley runs its tracks to
// the unload building, whose press gets the hay, and comes back.

#include "core/profile/GameProfile.h"
#include "farm/trolley/ITrolleyFacade.h"
#include "farm/trolley/TrolleyBuilding.h"
#include "farm/trolley/TrolleyPrefab.h"
#include "game/scenes/GameScenes.h"
#include "hero/facade/HeroFacade.h"
#include "hero/prefab/HeroPrefab.h"
#include "tests/app/game_run_fixture.h"
#include "ui/screens/UiTrolleyContorller.h"
#include "world/hub/IIslandProxy.h"
#include "world/hub/ITrolleyBuilding.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace game {
namespace {

int SpawnedTotal(const GameProfile& p) {
    int total = 0;
    for (const auto& [type, count] : p.SpawnedHays) total += count;
    return total;
}

class TrolleyRun : public GameRunFixture {
protected:
    void SetUp() override {
        // The third island was reached, so the hayloft is open and the press takes crude.
        prefs.SetInt("GameProfile_LevelNumber", 1);
        prefs.SetInt("GameProfile_MaxLevelReached", 3);
        ASSERT_NO_FATAL_FAILURE(StartGame());
        engine::GameObject* hero = PlatformScene()->Find(HeroPrefab::Name, true);
        ASSERT_NE(hero, nullptr);
        facade = hero->GetComponent<HeroFacade>();
        heroTransform = &hero->GetTransform();
        platform = GameScenes::SceneContainer(pump.App(), game->Config().Scenes->Platform);
        island = GameScenes::SceneContainer(pump.App(), game->Config().Scenes->Islands.front());
        ASSERT_NE(platform, nullptr);
        ASSERT_NE(island, nullptr);
    }

    // Steers with the keys (up is +z, right +x from the game camera) until within reach of `target`.
    bool DriveTo(glm::vec2 target, float reach = 0.6f) {
        bool reached = false;
        for (int frame = 0; frame < 60 * 20 && !reached; ++frame) {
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
        pump.PumpSeconds(0.3);
        return reached;
    }

    HeroFacade* facade = nullptr;
    engine::Transform* heroTransform = nullptr;
    engine::di::Container* platform = nullptr;
    engine::di::Container* island = nullptr;
};

TEST_F(TrolleyRun, LoadingTheTrolleyPaysCoinsAndItsRunFeedsThePress) {
    auto station = std::dynamic_pointer_cast<TrolleyBuilding>(island->Resolve<ITrolleyBuilding>());
    ASSERT_NE(station, nullptr);
    auto popup = platform->Resolve<UiTrolleyContorller>();
    auto profile = platform->Resolve<GameProfile>();
    auto& sell = profile->Buildings[EBuilding::Sell];
    ASSERT_NE(sell, nullptr);
    const glm::vec3 stationAt = station->GetTransform().Position();

    // Off the bridge, mow a strip up the island beside the station and come back into it.
    ASSERT_TRUE(DriveTo({0.0f, 2.0f})) << heroTransform->Position().x << ", " << heroTransform->Position().z;
    ASSERT_TRUE(DriveTo({stationAt.x, 8.0f})) << heroTransform->Position().x << ", " << heroTransform->Position().z;
    ASSERT_TRUE(DriveTo({stationAt.x, stationAt.z + 0.5f}, 0.4f))
        << heroTransform->Position().x << ", " << heroTransform->Position().z;
    const int carried = facade->Resource().Value();
    ASSERT_GT(carried, 0);
    // The hub hands the station on and the popup follows it.
    ASSERT_EQ(platform->Resolve<IIslandProxy>()->TrolleyBuilding(), station.get());
    ASSERT_TRUE(popup->IsOpen());
    const auto coinsBefore = profile->SoftCurrency.Value();
    const int crudeBefore = sell->CrudeAmount.Value();
    ASSERT_TRUE(popup->TakeFree());  // the first island is below the paid level
    // Taking it clears the station's grass, and that grass makes hay of its own.
    pump.Pump();
    const int spawnedBefore = SpawnedTotal(*profile);
    const int loadedBefore = station->Loading()->CurrentAmount();

    // The trunk goes in until it is empty or the trolley is full.
    const int capacity = island->Resolve<ITrolleyFacade>()->GetTrolleyCapacity();
    ASSERT_GT(capacity, 0);
    ASSERT_TRUE(pump.PumpUntil(
        [&] { return facade->Resource().Value() == 0 || station->Loading()->CurrentAmount() >= capacity; }, 60 * 30));
    pump.PumpSeconds(1.0);
    const int loaded = station->Loading()->CurrentAmount();
    EXPECT_EQ(loaded, std::min(capacity, std::max(carried, loaded)));
    EXPECT_GT(profile->SoftCurrency.Value(), coinsBefore);
    // Hay paid for by the trolley is no longer counted as lying about.
    EXPECT_EQ(spawnedBefore - SpawnedTotal(*profile), loaded - loadedBefore);

    // Walking off sends it; it comes back empty once the press has the hay.
    ASSERT_TRUE(DriveTo({stationAt.x + 4.0f, stationAt.z - 0.5f}));
    ASSERT_TRUE(station->Loading()->IsUnloadState());
    ASSERT_TRUE(pump.PumpUntil([&] { return sell->CrudeAmount.Value() != crudeBefore; }, 60 * 90));
    EXPECT_EQ(sell->CrudeAmount.Value(), crudeBefore + loaded);
    EXPECT_TRUE(pump.PumpUntil([&] { return !station->Loading()->IsUnloadState(); }, 60 * 10));
}

}  // namespace
}  // namespace game
