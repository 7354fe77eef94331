/*
 * Checks that instanced batches reach the device as one draw per batch and frame, and that the
 * real GL device draws them with the right pixels. The headless tests pump frames through a
 * Renderer and count what a NullDevice was given. The GL tests leave the Renderer out: they call
 * the GlDevice directly on a 64 by 64 window, then read the frame back and compare chosen pixels.
 * There the order is BeginFrame, Clear, draw, read back.
 */
#include "engine/render/InstancedMeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/FrameUniforms.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Image.h"
#include "engine/render/InstancedShader.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture3D.h"
#include "engine/render/Window.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <memory>

namespace engine {
namespace {

// The renderer is built from the pump's app and the device, so both must stay declared above it.
// Mesh and material are shared by all batches of a test.
class InstancedMeshRendererHeadless : public ::testing::Test {
protected:
    InstancedMeshRenderer& Add(int instances) {
        GameObject& go = _pump.TestScene().CreateGameObject("Batch");
        auto& r = go.AddComponent<InstancedMeshRenderer>(_mesh, _material);
        // Resizing gives default instances, enough here because these tests only count them. Zero
        // makes an empty batch on an otherwise live object.
        r.Instances().resize(static_cast<size_t>(instances));
        return r;
    }

    testing::FramePump _pump;
    NullDevice _device;
    Renderer _renderer{_pump.App(), _device, nullptr};
    std::shared_ptr<Mesh> _mesh = std::make_shared<Mesh>(Mesh::Box({1, 1, 1}));
    std::shared_ptr<Material> _material = std::make_shared<Material>(InstancedShader::Lit());
};

TEST_F(InstancedMeshRendererHeadless, ManyInstancesCostOneDrawPerFrame) {
    Add(500);
    _pump.Pump(2);
    // One draw for each of the 2 pumped frames, and 2 * 500 = 1000 instances over both.
    EXPECT_EQ(_device.DrawCalls(), 2);
    EXPECT_EQ(_device.InstancesDrawn(), 1000);
}

TEST_F(InstancedMeshRendererHeadless, EmptyInactiveOrDisabledBatchesDrawNothing) {
    Add(0);
    Add(3).GetGameObject().SetActive(false);
    Add(3).SetEnabled(false);
    InstancedMeshRenderer& later = Add(2);
    // Destroy is asked for before the first frame, yet that frame still draws the 2 instances. The
    // other two frames and the three batches above add nothing, so the total stays 2.
    later.GetGameObject().Destroy();
    _pump.Pump(3);
    EXPECT_EQ(_device.InstancesDrawn(), 2);  // only in the frame the destroy was asked
}

// Real draws through Mesa (X display or SDL's offscreen driver); skipped without GL.
class InstancedGl : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a driver the caller has already set. This must come before the
        // window opens, or the choice has no effect on it.
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        WindowSettings settings;
        settings.width = 64;
        settings.height = 64;
        settings.vsync = false;
        _window = Window::Open(settings, error);
        // The skip returns from SetUp with the device still null. TearDown runs all the same, and
        // resetting null pointers does nothing.
        if (!_window) GTEST_SKIP() << "no OpenGL 3.3 here: " << error;
        _device = std::make_unique<GlDevice>();
        // White from sky and ground with a black main light lets the lit shader pass colours
        // through unchanged, so tests can compare with plain 0 and 255.
        _frame.ambient = glm::vec3(1.0f);
        _frame.groundAmbient = glm::vec3(1.0f);
        _frame.lightColor = glm::vec3(0.0f);
    }
    void TearDown() override {
        // The device goes first, while the window and its GL context still exist.
        _device.reset();
        _window.reset();
    }
    Image Frame() {
        Image image;
        EXPECT_TRUE(_device->ReadPixels(image));
        return image;
    }
    static void ExpectNear(Color32 a, Color32 e) {
        EXPECT_NEAR(a.r, e.r, 2);
        EXPECT_NEAR(a.g, e.g, 2);
        EXPECT_NEAR(a.b, e.b, 2);
    }
    // A clip-space quad facing the camera, half a unit on a side.
    static Mesh Quad() {
        std::vector<Vertex> v = {{{-0.5f, -0.5f, 0}, {0, 0, 1}, {0, 0}},
                                 {{0.5f, -0.5f, 0}, {0, 0, 1}, {1, 0}},
                                 {{0.5f, 0.5f, 0}, {0, 0, 1}, {1, 1}},
                                 {{-0.5f, 0.5f, 0}, {0, 0, 1}, {0, 1}}};
        return Mesh(v, {0, 1, 2, 0, 2, 3});
    }

    std::unique_ptr<Window> _window;
    std::unique_ptr<GlDevice> _device;
    FrameUniforms _frame;
};

TEST_F(InstancedGl, EachInstanceHasItsOwnMatrixAndColour) {
    const Mesh quad = Quad();
    Material material(InstancedShader::Lit());
    // Moved by -0.5, the quad covers clip x from -1 to 0 and y from -0.5 to 0.5: pixels 0 to 31
    // across and 16 to 47 up. Its middle is (16, 32), and the right one's is (48, 32).
    const MeshInstance left{glm::translate(glm::mat4(1.0f), {-0.5f, 0, 0}), {1, 0, 0, 1}};
    const MeshInstance right{glm::translate(glm::mat4(1.0f), {0.5f, 0, 0}), {0, 1, 0, 1}};
    const MeshInstance both[] = {left, right};
    _device->BeginFrame(_window->DrawableSize());
    _device->Clear({0, 0, 0, 1});
    _device->DrawInstanced(quad, material, nullptr, both, _frame);
    const Image image = Frame();
    ExpectNear(image.GetPixel(16, 32), {255, 0, 0, 255});
    ExpectNear(image.GetPixel(48, 32), {0, 255, 0, 255});
    // Row 4 lies outside both quads, so the clear colour must show there.
    ExpectNear(image.GetPixel(32, 4), {0, 0, 0, 255});
}

TEST_F(InstancedGl, BlockTexture3DIsReadVoxelExactAndReuploadedWhenChanged) {
    // Left half of the quad shows voxel (0,0,0), right half voxel (1,0,0).
    auto shader = InstancedShader::Make("VoxelProbe", R"(#version 330 core
in vec3 vLocalPos;
uniform sampler3D _Voxels;
out vec4 fragColor;
void main() {
    int x = vLocalPos.x < 0.0 ? 0 : 1;
    fragColor = vec4(texelFetch(_Voxels, ivec3(x, 0, 0), 0).rgb, 1.0);
}
)");
    Material material(shader);
    auto voxels = std::make_shared<Texture3D>(2, 1, 1);
    voxels->SetPixel(0, 0, 0, {255, 0, 0});
    voxels->SetPixel(1, 0, 0, {0, 0, 255});
    MaterialPropertyBlock block;
    block.SetTexture("_Voxels", voxels);
    const Mesh quad = Quad();
    // Scaled by 2, the half-unit quad fills the view, so the split at local x = 0 falls on pixel
    // column 32.
    const MeshInstance whole[] = {{glm::scale(glm::mat4(1.0f), {2, 2, 1}), {1, 1, 1, 1}}};

    _device->BeginFrame(_window->DrawableSize());
    _device->Clear({0, 0, 0, 1});
    _device->DrawInstanced(quad, material, &block, whole, _frame);
    ExpectNear(Frame().GetPixel(16, 32), {255, 0, 0, 255});
    ExpectNear(Frame().GetPixel(48, 32), {0, 0, 255, 255});

    // The block still holds the same texture object. Only its contents change, so the second draw
    // shows green only if the device notices the edit and uploads again.
    voxels->SetPixel(1, 0, 0, {0, 255, 0});
    _device->Clear({0, 0, 0, 1});
    _device->DrawInstanced(quad, material, &block, whole, _frame);
    ExpectNear(Frame().GetPixel(48, 32), {0, 255, 0, 255});
}

TEST_F(InstancedGl, PlainDrawOfTheSameMeshAfterAnInstancedOneStillWorks) {
    const Mesh quad = Quad();
    Material instanced(InstancedShader::Lit());
    Material plain(Shader::Lit());
    plain.SetColor({0, 0, 1, 1});
    const MeshInstance one[] = {{glm::mat4(1.0f), {1, 0, 0, 1}}};
    _device->BeginFrame(_window->DrawableSize());
    _device->Clear({0, 0, 0, 1});
    _device->DrawInstanced(quad, instanced, nullptr, one, _frame);
    // Wiping the red instanced quad makes sure the blue read below comes from the plain draw. Both
    // draws use one mesh, so instancing state left on it would show here.
    _device->Clear({0, 0, 0, 1});
    _device->Draw(quad, plain, glm::mat4(1.0f), _frame);
    ExpectNear(Frame().GetPixel(32, 32), {0, 0, 255, 255});
}

}  // namespace
}  // namespace engine
