#include "core/features/Features.h"
#include "core/profile/GameProfile.h"
#include "core/startup/Environment.h"
#include "engine/core/GameObject.h"
#include "tests/support/FramePump.h"
#include "world/hub/IslandController.h"
#include "world/hub/WaterSurface.h"

#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include <string>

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
        WaterSurface::Build(*env.WaterPlane);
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

TEST(IslandControllerTests, TheIslandsWaterSurfaceShowsTheWorldsColours) {
    for (int world : {1, 2}) {
        Island i(world);
        const WaterColours& expected = world % 2 == 0 ? kAlternative : kOwn;
        const auto& material = *i.island->WaterPlane->GetComponent<WaterSurface>()->GetMaterial();
        ASSERT_NE(material.GetColor("uWater"), nullptr);
        EXPECT_EQ(*material.GetColor("uWater"), expected.water) << "world " << world;
        EXPECT_EQ(*material.GetColor("uBorder"), expected.border) << "world " << world;
    }
}

TEST(WaterSurfaceTests, LandRectanglesBeyondWhatTheShaderTakesAreLeftOut) {
    engine::testing::FramePump pump;
    auto& surface = WaterSurface::Build(pump.TestScene().CreateGameObject("WaterPlane"));
    for (int k = 0; k < WaterSurface::kMaxLand + 2; ++k) surface.AddLand({k * 10.0f, 0.0f}, {k * 10.0f + 5.0f, 5.0f});
    ASSERT_EQ(surface.Land().size(), static_cast<size_t>(WaterSurface::kMaxLand));
    const glm::vec4* last = surface.GetMaterial()->GetVector("uLand" + std::to_string(WaterSurface::kMaxLand - 1));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(*last, glm::vec4(30.0f, 0.0f, 35.0f, 5.0f));
    EXPECT_FALSE(surface.GetMaterial()->CastsShadows());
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
