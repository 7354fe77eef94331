#include "engine/core/Log.h"
#include "engine/render/FrameUniforms.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Window.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <memory>

namespace engine {
namespace {

// Draws for real through Mesa: on X when there is a display, else SDL's offscreen (EGL) driver.
// Skipped on a machine with no GL at all.
class GlDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        WindowSettings settings;
        settings.width = 64;
        settings.height = 64;
        settings.vsync = false;
        _window = Window::Open(settings, error);
        if (!_window) GTEST_SKIP() << "no OpenGL 3.3 here: " << error;
        _device = std::make_unique<GlDevice>();
        // Colour = albedo exactly: full ambient, no sun.
        _frame.ambient = glm::vec3(1.0f);
        _frame.lightColor = glm::vec3(0.0f);
    }
    void TearDown() override {
        _device.reset();
        _window.reset();
    }

    // A quad in clip space from y0 to y1 across the whole width (identity camera).
    static Mesh Quad(float y0, float y1) {
        std::vector<Vertex> v = {{{-1, y0, 0}, {0, 0, 1}, {0, 0}},
                                 {{1, y0, 0}, {0, 0, 1}, {1, 0}},
                                 {{1, y1, 0}, {0, 0, 1}, {1, 1}},
                                 {{-1, y1, 0}, {0, 0, 1}, {0, 1}}};
        return Mesh(v, {0, 1, 2, 0, 2, 3});
    }

    Image Frame() {
        Image image;
        EXPECT_TRUE(_device->ReadPixels(image));
        return image;
    }

    static void ExpectNear(Color32 actual, Color32 expected) {
        EXPECT_NEAR(actual.r, expected.r, 2);
        EXPECT_NEAR(actual.g, expected.g, 2);
        EXPECT_NEAR(actual.b, expected.b, 2);
    }

    std::unique_ptr<Window> _window;
    std::unique_ptr<GlDevice> _device;
    FrameUniforms _frame;
};

TEST_F(GlDeviceTest, ContextIsGl33CoreOrNewer) {
    EXPECT_GE(_window->GlVersion(), 33);
}

TEST_F(GlDeviceTest, ReadPixelsIsTopRowFirst) {
    const Mesh topHalf = Quad(0.0f, 1.0f);
    Material material(Shader::Lit());
    material.SetColor({1, 0, 0, 1});
    _device->BeginFrame(_window->DrawableSize());
    _device->Clear({0, 0, 1, 1});
    _device->Draw(topHalf, material, glm::mat4(1.0f), _frame);
    const Image image = Frame();
    ExpectNear(image.GetPixel(image.Width() / 2, 2), {255, 0, 0, 255});
    ExpectNear(image.GetPixel(image.Width() / 2, image.Height() - 3), {0, 0, 255, 255});
}

TEST_F(GlDeviceTest, ChangedTexturePixelsAreUploadedOnTheNextDraw) {
    const Mesh full = Quad(-1.0f, 1.0f);
    auto texture = std::make_shared<Texture2D>(1, 1, Color32{255, 0, 0, 255});
    Material material(Shader::Lit());
    material.SetTexture("uMainTex", texture);

    _device->BeginFrame(_window->DrawableSize());
    _device->Clear({0, 0, 0, 1});
    _device->Draw(full, material, glm::mat4(1.0f), _frame);
    ExpectNear(Frame().GetPixel(32, 32), {255, 0, 0, 255});

    texture->SetPixel(0, 0, {0, 255, 0, 255});
    _device->Clear({0, 0, 0, 1});
    _device->Draw(full, material, glm::mat4(1.0f), _frame);
    ExpectNear(Frame().GetPixel(32, 32), {0, 255, 0, 255});
}

TEST_F(GlDeviceTest, BackFacesAreCulled) {
    const Mesh full = Quad(-1.0f, 1.0f);
    Material material(Shader::Lit());
    _device->BeginFrame(_window->DrawableSize());
    _device->Clear({0, 0, 0, 1});
    // Mirrored in x: the quad now winds clockwise on screen.
    _device->Draw(full, material, glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)), _frame);
    ExpectNear(Frame().GetPixel(32, 32), {0, 0, 0, 255});
}

TEST_F(GlDeviceTest, BrokenShaderIsLoggedOnceAndSkipped) {
    LogCapture log;
    Log::SetConsole(false);
    auto broken = std::make_shared<Shader>("Broken", "#version 330 core\nvoid main() { nonsense; }",
                                           "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }");
    Material material(broken);
    const Mesh full = Quad(-1.0f, 1.0f);
    _device->BeginFrame(_window->DrawableSize());
    _device->Clear({0, 0, 0, 1});
    _device->Draw(full, material, glm::mat4(1.0f), _frame);
    _device->Draw(full, material, glm::mat4(1.0f), _frame);
    Log::SetConsole(true);
    int lines = 0;
    for (const LogLine& line : log.Lines()) lines += line.text.find("Shader 'Broken'") != std::string::npos;
    EXPECT_EQ(lines, 1);
    ExpectNear(Frame().GetPixel(32, 32), {0, 0, 0, 255});
}

TEST_F(GlDeviceTest, GpuCopiesOfADeadDeviceAreReplaced) {
    const Mesh full = Quad(-1.0f, 1.0f);
    Material material(Shader::Lit());
    material.SetColor({1, 1, 0, 1});
    _device->BeginFrame(_window->DrawableSize());
    _device->Draw(full, material, glm::mat4(1.0f), _frame);

    _device = std::make_unique<GlDevice>();  // the mesh and the shared Lit shader hold stale copies now
    _device->BeginFrame(_window->DrawableSize());
    _device->Clear({0, 0, 0, 1});
    _device->Draw(full, material, glm::mat4(1.0f), _frame);
    ExpectNear(Frame().GetPixel(32, 32), {255, 255, 0, 255});
}

}  // namespace
}  // namespace engine
