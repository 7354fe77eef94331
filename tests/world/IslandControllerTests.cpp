#include "core/features/Features.h"
#include "core/profile/GameProfile.h"
#include "core/startup/Environment.h"
#include "engine/core/GameObject.h"
#include "tests/support/FramePump.h"
#include "world/hub/IslandController.h"

#include <gtest/gtest.h>

namespace game {
namespace {

const WaterColours kOwn{{0.3f, 0.6f, 0.9f, 1.0f}, {0.9f, 0.9f, 1.0f, 1.0f}};
const WaterColours kAlternative{{0.2f, 0.5f, 0.5f, 1.0f}, {0.8f, 1.0f, 0.8f, 1.0f}};

struct Island {
    engine::testing::FramePump pump;
    std::shared_ptr<Features> features = std::make_shared<Features>();
    std::shared_ptr<GameProfile> profile = std::make_shared<GameProfile>();
    Environment* platform = nullptr;
    Environment* island = nullptr;
    IslandController* controller = nullptr;

    explicit Island(int world) {
        features->Initialize();
        profile->WorldNumber.SetValue(world);
        platform = &Make("Platform");
        island = &Make("Island");
        controller =
            &pump.TestScene().CreateGameObject("IslandController").AddComponent<IslandController>(kOwn, kAlternative);
        controller->Construct(features, profile, Shared(platform), Shared(island));
        pump.Pump(1);
    }
    Environment& Make(const char* name) {
        engine::GameObject& go = pump.TestScene().CreateGameObject(name);
        auto& env = go.AddComponent<Environment>();
        env.Light = go.CreateChild("Light");
        env.WaterPlane = go.CreateChild("WaterPlane");
        return env;
    }
    static std::shared_ptr<Environment> Shared(Environment* e) { return {std::shared_ptr<void>(), e}; }
};

TEST(IslandControllerTests, WorldParityChoosesTheWaterColours) {
    for (int world : {1, 2, 3}) {
        Island i(world);
        const WaterColours& expected = world % 2 == 0 ? kAlternative : kOwn;
        EXPECT_EQ(i.controller->Applied().water, expected.water) << "world " << world;
        EXPECT_EQ(i.controller->Applied().border, expected.border) << "world " << world;
    }
}

TEST(IslandControllerTests, ThePlatformsLightAndWaterGoOffForTheIslands) {
    Island i(1);
    EXPECT_FALSE(i.platform->Light->ActiveSelf());
    EXPECT_FALSE(i.platform->WaterPlane->ActiveSelf());
    EXPECT_TRUE(i.island->WaterPlane->ActiveSelf());
}

TEST(IslandControllerTests, TheWaterPlaneSwitchHidesAndShowsTheIslandsWaterAtOnce) {
    Island i(1);
    i.features->State[EFeature::WaterPlane]->SetValue(false);
    EXPECT_FALSE(i.island->WaterPlane->ActiveSelf());
    i.features->State[EFeature::WaterPlane]->SetValue(true);
    EXPECT_TRUE(i.island->WaterPlane->ActiveSelf());
}

}  // namespace
}  // namespace game
