#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/InstancedMeshRenderer.h"
#include "engine/render/InstancedShader.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Shader.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <cmath>

namespace engine {
namespace {

class RendererTest : public ::testing::Test {
protected:
    GameObject& AddBox(const char* name) {
        GameObject& go = _pump.TestScene().CreateGameObject(name);
        go.AddComponent<MeshRenderer>(_mesh, _material);
        return go;
    }

    testing::FramePump _pump;
    NullDevice _device;
    Renderer _renderer{_pump.App(), _device, nullptr};
    std::shared_ptr<Mesh> _mesh = std::make_shared<Mesh>(Mesh::Box({1, 1, 1}));
    std::shared_ptr<Material> _material = std::make_shared<Material>(Shader::Lit());
};

TEST_F(RendererTest, DrawsEveryEnabledMeshRendererOncePerFrame) {
    AddBox("A");
    AddBox("B");
    _pump.Pump(3);
    EXPECT_EQ(_device.DrawCalls(), 6);
    EXPECT_EQ(_device.FrameSize(), Renderer::kFallbackSize);
}

TEST_F(RendererTest, DisabledInactiveAndDestroyedRenderersAreNotDrawn) {
    GameObject& a = AddBox("A");
    GameObject& b = AddBox("B");
    GameObject& c = AddBox("C");
    AddBox("D");
    a.GetComponent<MeshRenderer>()->SetEnabled(false);
    b.SetActive(false);
    c.Destroy();
    _pump.Pump(1);  // C still exists during this frame's render stage
    _pump.Pump(1);
    EXPECT_EQ(_renderer.RegisteredCount(), 1u);
    EXPECT_EQ(_device.DrawCalls(), 2 + 1);

    a.GetComponent<MeshRenderer>()->SetEnabled(true);
    _pump.Pump(1);
    EXPECT_EQ(_device.DrawCalls(), 3 + 2);
}

TEST_F(RendererTest, RendererWithoutMeshOrMaterialIsSkipped) {
    GameObject& go = _pump.TestScene().CreateGameObject("Empty");
    go.AddComponent<MeshRenderer>();
    _pump.Pump(1);
    EXPECT_EQ(_device.DrawCalls(), 0);
}

TEST_F(RendererTest, OneRendererPerApplicationAndOfFindsIt) {
    EXPECT_EQ(Renderer::Of(_pump.App()), &_renderer);
    EXPECT_THROW(Renderer(_pump.App(), _device, nullptr), std::logic_error);
    testing::FramePump other;
    EXPECT_EQ(Renderer::Of(other.App()), nullptr);
}

TEST_F(RendererTest, NullDeviceKeepsNoFrameToScreenshot) {
    _renderer.SetKeepLastFrame(true);
    AddBox("A");
    _pump.Pump(2);
    EXPECT_TRUE(_renderer.LastFrame().Empty());
}

TEST_F(RendererTest, WithDrawingOffNoFrameIsPreparedAndOnAgainItDrawsAsBefore) {
    AddBox("A");
    GameObject& batch = _pump.TestScene().CreateGameObject("Batch");
    batch.AddComponent<InstancedMeshRenderer>(_mesh, std::make_shared<Material>(InstancedShader::Lit()))
        .Instances()
        .resize(4);
    _renderer.SetShadows(true);
    _renderer.SetDrawing(false);
    _pump.Pump(2);
    EXPECT_EQ(_device.DrawCalls(), 0);
    EXPECT_EQ(_device.InstancesDrawn(), 0);
    EXPECT_EQ(_device.ShadowPasses(), 0);
    EXPECT_EQ(_device.ShadowCasters(), 0);
    EXPECT_EQ(_device.FrameSize(), glm::ivec2(0));  // no frame begun

    _renderer.SetDrawing(true);
    _pump.Pump(1);
    EXPECT_EQ(_device.DrawCalls(), 2);
    EXPECT_EQ(_device.InstancesDrawn(), 4);
    EXPECT_EQ(_device.ShadowPasses(), 1);
    EXPECT_EQ(_device.ShadowCasters(), 1 + 4);
    EXPECT_EQ(_device.FrameSize(), Renderer::kFallbackSize);
}

// The camera (at z = 10, looking down -z) sees the box at the origin only; the map fitted to
// what it sees does not reach the box 500 m aside either. A box scaled out into the view counts
// by its scaled bounds.
TEST_F(RendererTest, WithFrustumCullingOnlyWhatCanShowIsDrawn) {
    EXPECT_FALSE(_renderer.FrustumCulling());  // the null device's default
    _renderer.SetFrustumCulling(true);
    _renderer.SetShadows(true);
    AddBox("InView");
    AddBox("Behind").GetTransform().SetPosition({0, 0, 40});
    AddBox("Aside").GetTransform().SetPosition({500, 0, 0});
    GameObject& wide = AddBox("Wide");
    wide.GetTransform().SetPosition({500, 0, 0});
    wide.GetTransform().SetLocalScale({1000, 1, 1});
    _pump.Pump(1);
    EXPECT_EQ(_device.DrawCalls(), 2);
    const int casters = _device.ShadowCasters();
    EXPECT_GE(casters, 2);  // the one in view and the wide one; the one behind may reach the map
    EXPECT_LE(casters, 3);

    _renderer.SetFrustumCulling(false);
    _pump.Pump(1);
    EXPECT_EQ(_device.DrawCalls(), 2 + 4);
    EXPECT_EQ(_device.ShadowCasters(), casters + 4);
}

// Over a sea reaching 200 m, a camera looking down at it has no sky to draw; one looking level
// draws it from just under the middle row (where the sea's far edge is) up; without a sea, or
// from under its surface, the whole frame is the sky's.
TEST_F(RendererTest, TheSkyIsDrawnOnlyAboveWhereTheFloorEnds) {
    _renderer.SetSky(glm::vec4(0, 0, 1, 1), glm::vec4(1));
    Camera& camera = _renderer.MainCamera();
    camera.SetPosition({0, 12, -8});
    camera.LookAt({0, 0, 4});
    _pump.Pump(1);
    EXPECT_EQ(_device.SkyDraws(), 1);
    EXPECT_FLOAT_EQ(_device.SkyFrom(), -1.0f);

    _renderer.SetSkyFloor(-0.5f, 200.0f);
    _pump.Pump(1);
    EXPECT_EQ(_device.SkyDraws(), 1);

    camera.SetPosition({0, 2, 0});
    camera.LookAt({0, 2, 10});
    _pump.Pump(1);
    ASSERT_EQ(_device.SkyDraws(), 2);
    EXPECT_LT(_device.SkyFrom(), 0.0f);
    EXPECT_GT(_device.SkyFrom(), -0.1f);

    // Tilted down a little the sea's edge moves up the frame, and the sky with it.
    camera.LookAt({0, 1, 10});
    _pump.Pump(1);
    ASSERT_EQ(_device.SkyDraws(), 3);
    EXPECT_GT(_device.SkyFrom(), 0.1f);

    camera.SetPosition({0, -1, 0});
    _pump.Pump(1);
    EXPECT_EQ(_device.SkyDraws(), 4);
    EXPECT_FLOAT_EQ(_device.SkyFrom(), -1.0f);

    _renderer.ClearSkyFloor();
    camera.SetPosition({0, 12, -8});
    camera.LookAt({0, 0, 4});
    _pump.Pump(1);
    EXPECT_EQ(_device.SkyDraws(), 5);
    EXPECT_FLOAT_EQ(_device.SkyFrom(), -1.0f);
}

// Texels per metre along the light's view x, at `at`.
float TexelsPerMetre(const glm::mat4& viewProj, int size, const glm::vec3& at) {
    const glm::vec4 a = viewProj * glm::vec4(at, 1.0f), b = viewProj * glm::vec4(at + glm::vec3(1, 0, 0), 1.0f);
    return glm::length(glm::vec2(b) - glm::vec2(a)) * 0.5f * static_cast<float>(size);
}

// With culling on (the GL device), the map takes in only where casters stand, at the texel size
// of the map over the whole view: a small box gets a small map holding all of it, a box lying
// on the ground none, and nothing casting skips the pass.
TEST_F(RendererTest, TheShadowMapIsFittedToTheCastersAtTheViewsTexelSize) {
    _renderer.SetFrustumCulling(true);
    _renderer.SetShadows(true, 1024, 60.0f);
    _renderer.SetShadowGround(0.05f);
    Camera& camera = _renderer.MainCamera();
    camera.SetPosition({0, 12, -8});
    camera.LookAt({0, 0, 4});
    GameObject& flat = AddBox("Pad");
    flat.GetTransform().SetPosition({0, -0.5f, 4});
    flat.GetTransform().SetLocalScale({6, 1, 6});  // top at y = 0
    _pump.Pump(1);
    EXPECT_EQ(_device.ShadowPasses(), 0);
    EXPECT_FALSE(_renderer.Frame().shadowed);

    GameObject& box = AddBox("Crate");
    box.GetTransform().SetPosition({1, 0.5f, 4});
    _pump.Pump(1);
    ASSERT_EQ(_device.ShadowPasses(), 1);
    EXPECT_TRUE(_renderer.Frame().shadowed);
    const int size = _device.ShadowMapSize();
    EXPECT_GE(size, Renderer::kMinShadowMapSize);
    EXPECT_LE(size, 256);
    const glm::mat4 fitted = _renderer.Frame().shadowViewProj;
    const float aspect = static_cast<float>(Renderer::kFallbackSize.x) / Renderer::kFallbackSize.y;
    EXPECT_NEAR(TexelsPerMetre(fitted, size, {1, 0, 4}), TexelsPerMetre(_renderer.FitShadow(aspect), 1024, {1, 0, 4}),
                1e-2f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner(i & 1 ? 1.5f : 0.5f, i & 2 ? 1.0f : 0.0f, i & 4 ? 4.5f : 3.5f);
        const glm::vec4 p = fitted * glm::vec4(corner, 1.0f);
        EXPECT_LE(std::abs(p.x / p.w), 1.0f) << "corner " << i;
        EXPECT_LE(std::abs(p.y / p.w), 1.0f) << "corner " << i;
    }
    EXPECT_EQ(_device.ShadowCasters(), 2);  // the pad is still drawn into the map

    // Spread out, the casters take the whole map again.
    AddBox("Far").GetTransform().SetPosition({-14, 0.5f, 30});
    AddBox("Near").GetTransform().SetPosition({10, 0.5f, -2});
    _pump.Pump(1);
    EXPECT_EQ(_device.ShadowMapSize(), 1024);
}

TEST_F(RendererTest, EdgeSmoothingForcedFromOutsideWinsOverTheLook) {
    _renderer.SetEdgeSmoothing(true);
    EXPECT_TRUE(_device.EdgeSmoothing());
    _renderer.ForceEdgeSmoothing(false);
    _renderer.SetEdgeSmoothing(true);
    EXPECT_FALSE(_device.EdgeSmoothing());
    EXPECT_FALSE(_renderer.EdgeSmoothing());
    _renderer.ForceEdgeSmoothing(std::nullopt);
    EXPECT_TRUE(_device.EdgeSmoothing());
}

TEST(RendererLifetimeTest, MeshRenderersOutlivingTheRendererAreHarmless) {
    testing::FramePump pump;
    NullDevice device;
    auto renderer = std::make_unique<Renderer>(pump.App(), device, nullptr);
    GameObject& go = pump.TestScene().CreateGameObject("Box");
    auto& mr = go.AddComponent<MeshRenderer>(std::make_shared<Mesh>(Mesh::Box({1, 1, 1})),
                                             std::make_shared<Material>(Shader::Lit()));
    renderer.reset();
    mr.SetEnabled(false);
    go.Destroy();
    pump.Pump(2);
    EXPECT_EQ(device.DrawCalls(), 0);
}

}  // namespace
}  // namespace engine
