/*
 * Checks two jobs of IslandController on a pumped test scene: dressing the scene for a world, and
 * a two-frame upload during which culling and level-of-detail selection are suspended. The first
 * group builds an Island, which constructs the controller and pumps one frame, then reads the
 * colours and active flags left behind. The upload group builds an UploadFrames, whose render hook
 * records the camera and renderer settings of every pumped frame. In both, Construct is called
 * between adding the component and pumping the next frame. Separate tests cover the land limit of
 * WaterSurface and the upload's culling matrix.
 */
#include "core/features/Features.h"
#include "core/profile/GameProfile.h"
#include "core/startup/Environment.h"
#include "engine/core/GameObject.h"
#include "tests/support/FramePump.h"
#include "world/hub/IslandController.h"
#include "world/hub/WaterSurface.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// Expected in odd worlds, with kAlternative in even ones. Water and border both differ between the
// two sets, so picking the wrong set fails on either colour.
const WaterColours kOwn{{0.3f, 0.6f, 0.9f, 1.0f}, {0.9f, 0.9f, 1.0f, 1.0f}};
const WaterColours kAlternative{{0.2f, 0.5f, 0.5f, 1.0f}, {0.8f, 1.0f, 0.8f, 1.0f}};

// The raw pointers refer to objects created in the pump's scene, so they must not be used after
// this struct is gone.
struct Island {
    engine::testing::FramePump pump;
    std::shared_ptr<Features> features = std::make_shared<Features>();
    std::shared_ptr<GameProfile> profile = std::make_shared<GameProfile>();
    Environment* platform = nullptr;
    Environment* island = nullptr;
    IslandController* controller = nullptr;

    explicit Island(int world) {
        features->Initialize();
        // The world number goes in before the controller exists, so its first look at the profile
        // already finds the tested world.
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
    // Aliasing constructor with an empty owner: the result points at e but has no control block,
    // so it never deletes the environment. The scene must outlive it.
    static std::shared_ptr<Environment> Shared(Environment* e) { return {std::shared_ptr<void>(), e}; }
};

TEST(IslandControllerTests, WorldParityChoosesTheWaterColours) {
    for (int world : {1, 2, 3}) {
        Island i(world);
        // Worlds 1 and 3 expect kOwn and world 2 kAlternative. The third world shows that the
        // choice alternates instead of switching once.
        const WaterColours& expected = world % 2 == 0 ? kAlternative : kOwn;
        EXPECT_EQ(i.controller->Applied().water, expected.water) << "world " << world;
        EXPECT_EQ(i.controller->Applied().border, expected.border) << "world " << world;
    }
}

TEST(IslandControllerTests, TheIslandsWaterSurfaceShowsTheWorldsColours) {
    for (int world : {1, 2}) {
        Island i(world);
        const WaterColours& expected = world % 2 == 0 ? kAlternative : kOwn;
        // Reads the uniforms from the material itself, which proves that the colours reached the
        // surface and not just the controller's Applied() record.
        const auto& material = *i.island->WaterPlane->GetComponent<WaterSurface>()->GetMaterial();
        ASSERT_NE(material.GetColor("uWater"), nullptr);
        EXPECT_EQ(*material.GetColor("uWater"), expected.water) << "world " << world;
        EXPECT_EQ(*material.GetColor("uBorder"), expected.border) << "world " << world;
    }
}

TEST(WaterSurfaceTests, LandRectanglesBeyondWhatTheShaderTakesAreLeftOut) {
    engine::testing::FramePump pump;
    auto& surface = WaterSurface::Build(pump.TestScene().CreateGameObject("WaterPlane"));
    // Offers two rectangles too many. Rectangle k spans x from 10k to 10k + 5, so the last one
    // kept shows which were dropped: the expected 30 to 35 is k = 3, the final slot when the limit
    // is 4. Each uniform packs the two corners as x, y, x, y.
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
    // No frame is pumped between setting the switch and checking the plane, so the controller has
    // to react to the value change itself and not poll it in an update.
    i.features->State[EFeature::WaterPlane]->SetValue(false);
    EXPECT_FALSE(i.island->WaterPlane->ActiveSelf());
    i.features->State[EFeature::WaterPlane]->SetValue(true);
    EXPECT_TRUE(i.island->WaterPlane->ActiveSelf());
}

// The island's first frames as the renderer on the null device sees them.
struct UploadFrames {
    struct Seen {
        bool cullingMatrix, lodSelection, occlusionCulling;
        int draws;
    };
    engine::testing::FramePump pump;
    engine::NullDevice device;
    // Takes the app and the device by reference or handle, so it is declared after both and
    // destroyed before them.
    engine::Renderer renderer{pump.App(), device, nullptr};
    std::vector<Seen> frames;
    engine::HookHandle watch;
    IslandController* controller = nullptr;
    // Must match the number of positions in the constructor's loop.
    static constexpr int kRenderers = 3;

    UploadFrames() {
        auto mesh = std::make_shared<engine::Mesh>(engine::Mesh::Box({1, 1, 1}));
        auto material = std::make_shared<engine::Material>(engine::Shader::Lit());
        // One in view, one behind the camera, one far beyond its far plane.
        for (glm::vec3 at : {glm::vec3(0, 0, 0), glm::vec3(0, 0, 40), glm::vec3(0, 0, -5000)}) {
            engine::GameObject& go = pump.TestScene().CreateGameObject("Mesh");
            go.GetTransform().SetPosition(at);
            go.AddComponent<engine::MeshRenderer>(mesh, material);
        }
        watch = pump.App().AddStageHook(
            engine::FrameStage::Render,
            [this] {
                const engine::Camera& camera = renderer.MainCamera();
                // DrawCalls() is a running count, so a frame's own draws are the difference from
                // the previous sample: a count going from 1 to 4 means 3 draws.
                const int before = frames.empty() ? 0 : total;
                total = device.DrawCalls();
                frames.push_back(
                    {camera.HasCullingMatrix(), renderer.LodSelection(), camera.UseOcclusionCulling(), total - before});
            },
            engine::Renderer::kPresentOrder - 1);
    }
    // The upload needs none of the four collaborators, so they are passed as null. Calling this
    // later than the constructor lets a test pump ordinary frames first.
    void Start() {
        controller = &pump.TestScene().CreateGameObject("IslandController").AddComponent<IslandController>(kOwn, kOwn);
        controller->Construct(nullptr, nullptr, nullptr, nullptr);
    }
    int total = 0;
};

TEST(IslandControllerUploadTests, EveryRendererIsDrawnInExactlyTheTwoUploadFramesThenBothSettingsComeBack) {
    UploadFrames f;
    f.pump.Pump(1);  // before the island
    f.Start();
    f.pump.Pump(4);
    ASSERT_EQ(f.frames.size(), 5u);
    for (size_t i = 0; i < f.frames.size(); ++i) {
        // Frame 0 ran before the controller existed, so frames 1 and 2 are the upload and frames 3
        // and 4 show the restored settings.
        const bool upload = i == 1 || i == 2;
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(f.frames[i].cullingMatrix, upload);
        EXPECT_EQ(f.frames[i].lodSelection, !upload);
        EXPECT_EQ(f.frames[i].occlusionCulling, !upload);
        // Outside the upload the count depends on culling. During it the meshes behind the camera
        // and beyond the far plane must be drawn too, giving 3.
        if (upload) EXPECT_EQ(f.frames[i].draws, UploadFrames::kRenderers);
    }
    EXPECT_FALSE(f.controller->Uploading());
}

TEST(IslandControllerUploadTests, TheOcclusionFlagComesBackAsItWas) {
    UploadFrames f;
    // Turned off beforehand, so a controller that simply switched occlusion culling back on
    // afterwards would fail here.
    f.renderer.MainCamera().SetUseOcclusionCulling(false);
    f.Start();
    f.pump.Pump(3);
    EXPECT_FALSE(f.frames[0].occlusionCulling);
    EXPECT_FALSE(f.renderer.MainCamera().UseOcclusionCulling());
    EXPECT_FALSE(f.renderer.MainCamera().HasCullingMatrix());
    EXPECT_TRUE(f.renderer.LodSelection());
}

TEST(IslandControllerUploadTests, AnIslandUnloadedDuringTheUploadLeavesTheCameraAsItWas) {
    UploadFrames f;
    f.Start();
    f.pump.Pump(1);
    ASSERT_TRUE(f.renderer.MainCamera().HasCullingMatrix());
    // One of the two upload frames has run, so the overrides are still in place and the
    // controller's removal has to undo them.
    f.controller->GetGameObject().Destroy();
    f.pump.Pump(2);
    EXPECT_FALSE(f.renderer.MainCamera().HasCullingMatrix());
    EXPECT_TRUE(f.renderer.MainCamera().UseOcclusionCulling());
    EXPECT_TRUE(f.renderer.LodSelection());
}

TEST(IslandControllerUploadTests, TheUploadsCullingMatrixTakesInTheWholeWorldAroundTheCamera) {
    engine::Camera camera;
    camera.SetPosition({10.0f, 20.0f, 30.0f});
    camera.LookAt({0.0f, 0.0f, 0.0f});
    const glm::mat4 upload = IslandController::UploadCullingMatrix(camera.View());
    auto inside = [](const glm::mat4& m, const glm::vec3& p) {
        const glm::vec4 c = m * glm::vec4(p, 1.0f);
        // Clip-space test without the divide by w. A negative w fails each comparison, which
        // rejects points behind a perspective camera.
        return std::abs(c.x) <= c.w && std::abs(c.y) <= c.w && std::abs(c.z) <= c.w;
    };
    const glm::vec3 behind = camera.Position() - camera.Forward() * 100.0f;
    EXPECT_FALSE(inside(camera.CullingMatrix(1.0f), behind));  // the camera's own frustum
    // Covers a point behind the camera, far corners on both sides and a point 0.01 in front of it.
    for (glm::vec3 p : {behind, glm::vec3(0.0f), glm::vec3(40000, -300, 40000), glm::vec3(-40000, 5000, -40000),
                        camera.Position() + camera.Forward() * 0.01f})
        EXPECT_TRUE(inside(upload, p)) << p.x << " " << p.y << " " << p.z;
    camera.SetCullingMatrix(upload);
    EXPECT_EQ(camera.CullingMatrix(1.0f), upload);
    camera.ResetCullingMatrix();
    EXPECT_EQ(camera.CullingMatrix(1.0f), camera.Projection(1.0f) * camera.View());
}

}  // namespace
}  // namespace game
