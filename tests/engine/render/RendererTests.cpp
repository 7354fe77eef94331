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
