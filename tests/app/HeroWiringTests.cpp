// The game as main starts it, on the frame pump with the designers' data and the engine pieces
// the host adds (physics world, camera brain, renderer on the null device): the hero waits on the
// bridge, the keys drive it over the island relative to the camera, the rig follows it, and the
// island's edges, the bridge and the platform keep it on solid ground whichever way it goes.

#include "core/config/RootConfig.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "game/GameMain.h"
#include "game/bindings/HeroBindings.h"
#include "game/camera/CameraRigPrefab.h"
#include "game/scenes/GameScenes.h"
#include "hero/facade/HeroFacade.h"
#include "hero/prefab/HeroPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/input/InputScriptEvent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/MemoryPrefs.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/NullDevice.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/VirtualCamera.h"
#include "sdk/core/Quorlane.h"
#include "tests/app/game_run_fixture.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <SDL_keyboard.h>
#include <glm/geometric.hpp>

#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

class HeroWiring : public GameRunFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartGame());
        engine::Scene* platform = PlatformScene();
        ASSERT_NE(platform, nullptr);
        hero = platform->Find(HeroPrefab::Name, true);
        rig = platform->Find(CameraRigPrefab::Name, true);
        ASSERT_NE(hero, nullptr);
        ASSERT_NE(rig, nullptr);
    }
    // Holds the keys (WASD) for `seconds`, then lets go and lets the hero brake.
    void Hold(std::vector<SDL_Scancode> keys, double seconds) {
        for (SDL_Scancode k : keys) Key(k, true);
        pump.PumpSeconds(seconds);
        for (SDL_Scancode k : keys) Key(k, false);
        pump.PumpSeconds(1.0);
    }
    glm::vec3 HeroPos() const { return hero->GetTransform().Position(); }

    engine::GameObject* hero = nullptr;
    engine::GameObject* rig = nullptr;
};

TEST_F(HeroWiring, TheKeysDriveTheHeroOntoTheIslandAndTheIslandCameraFollows) {
    const glm::vec3 start = HeroPos();
    EXPECT_LT(start.z, 0.0f);  // on the bridge, before the island's first row
    Hold({SDL_SCANCODE_W}, 1.5);
    const glm::vec3 now = HeroPos();
    // Up on the stick is the camera's forward on the ground: into the island (+z).
    EXPECT_GT(now.z - start.z, 4.0f);
    EXPECT_NEAR(now.x, start.x, 0.3f);
    EXPECT_NEAR(now.y, 0.0f, 0.3f);

    ASSERT_NE(brain.Live(), nullptr);
    EXPECT_EQ(brain.Live()->GetGameObject().Name(), "IslandCamera");
    EXPECT_EQ(brain.Live()->Follow(), &hero->GetTransform());
    // The real camera looks at the hero from behind and above.
    const glm::vec3 eye = renderer.MainCamera().Position();
    EXPECT_LT(eye.z, now.z);
    EXPECT_GT(eye.y, now.y + 3.0f);
    EXPECT_LT(glm::distance(eye, now), 25.0f);
    EXPECT_GT(glm::dot(renderer.MainCamera().Forward(), glm::normalize(now - eye)), 0.9f);
}

TEST_F(HeroWiring, DrivingALoopThroughTheGrassFillsTheTrunk) {
    auto* facade = hero->GetComponent<HeroFacade>();
    ASSERT_NE(facade, nullptr);
    EXPECT_EQ(facade->Resource().Value(), 0);
    // Hay jumps out behind the saws: a loop comes back over it.
    Hold({SDL_SCANCODE_W}, 1.5);
    Hold({SDL_SCANCODE_D}, 0.6);
    Hold({SDL_SCANCODE_S}, 0.8);
    Hold({SDL_SCANCODE_A}, 1.0);
    Hold({SDL_SCANCODE_W}, 0.8);
    EXPECT_GT(facade->Resource().Value(), 5);
    // What the trunk holds is hay that was made, never more.
    auto profile = GameScenes::SceneContainer(pump.App(), game->Config().Scenes->Platform)->Resolve<GameProfile>();
    int spawned = 0;
    for (const auto& [type, count] : profile->SpawnedHays) spawned += count;
    EXPECT_LE(facade->Resource().Value(), spawned);
}

TEST_F(HeroWiring, EveryRoleOfTheHeroIsItsFacade) {
    auto* facade = hero->GetComponent<HeroFacade>();
    ASSERT_NE(facade, nullptr);
    auto c = GameScenes::SceneContainer(pump.App(), game->Config().Scenes->Platform);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Resolve<IHayCollector>().get(), static_cast<IHayCollector*>(facade));
    EXPECT_EQ(c->Resolve<IHeroPlacement>().get(), static_cast<IHeroPlacement*>(facade));
    EXPECT_EQ(c->Resolve<IHeroTrunk>().get(), static_cast<IHeroTrunk*>(facade));
    EXPECT_EQ(c->Resolve<IHeroFarmer>().get(), static_cast<IHeroFarmer*>(facade));
    EXPECT_EQ(c->Resolve<IHeroBoosts>().get(), static_cast<IHeroBoosts*>(facade));
    EXPECT_EQ(c->Resolve<IHeroSkins>().get(), static_cast<IHeroSkins*>(facade));
}

TEST_F(HeroWiring, TheMowerToDriverBurstWaitsForTheNextFrame) {
    auto profile = GameScenes::SceneContainer(pump.App(), game->Config().Scenes->Platform)->Resolve<GameProfile>();
    engine::Transform* fx = hero->GetTransform().Find("CommonFx/NextCycle");
    ASSERT_NE(fx, nullptr);
    auto* burst = fx->GetGameObject().GetComponent<engine::ParticleSystem>();
    ASSERT_NE(burst, nullptr);
    profile->AcitveAvatar.SetValue(EAvatar::Mower);
    pump.Pump(1);
    ASSERT_TRUE(burst->Particles().empty());
    profile->AcitveAvatar.SetValue(EAvatar::Driver);
    EXPECT_TRUE(burst->Particles().empty());
    pump.Pump(1);
    EXPECT_FALSE(burst->Particles().empty());
}

struct Drive {
    const char* name;
    std::vector<SDL_Scancode> keys;
    friend void PrintTo(const Drive& d, std::ostream* os) {
        *os << d.name << " holding";
        for (SDL_Scancode key : d.keys) *os << ' ' << SDL_GetScancodeName(key);
    }
};

class HeroWiringEdges : public HeroWiring, public ::testing::WithParamInterface<Drive> {};

// Long enough to reach any edge of the first island or of the platform at walking speed.
TEST_P(HeroWiringEdges, TheHeroStaysOnSolidGround) {
    Hold({SDL_SCANCODE_W}, 1.0);  // onto the island
    Hold(GetParam().keys, 8.0);
    const glm::vec3 p = HeroPos();
    EXPECT_NEAR(p.y, 0.0f, 0.3f) << GetParam().name << " at " << p.x << ", " << p.z;
    // Inside the first island (x -10..10, z 0..30) or on the platform behind it (z -20..0).
    EXPECT_GT(p.x, -12.5f);
    EXPECT_LT(p.x, 12.5f);
    EXPECT_GT(p.z, -20.5f);
    EXPECT_LT(p.z, 30.5f);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, HeroWiringEdges,
                         ::testing::Values(Drive{"Left", {SDL_SCANCODE_A}}, Drive{"Right", {SDL_SCANCODE_D}},
                                           Drive{"UpLeft", {SDL_SCANCODE_W, SDL_SCANCODE_A}},
                                           Drive{"UpRight", {SDL_SCANCODE_W, SDL_SCANCODE_D}},
                                           Drive{"BackOverTheBridge", {SDL_SCANCODE_S}},
                                           Drive{"DownLeft", {SDL_SCANCODE_S, SDL_SCANCODE_A}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
