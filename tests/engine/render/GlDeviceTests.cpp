#include "engine/core/Log.h"
#include "engine/render/FrameUniforms.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Texture3D.h"
#include "engine/render/Window.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
        _frame.groundAmbient = glm::vec3(1.0f);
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

    // A shader that draws its mesh in clip space as given, with this fragment stage.
    static std::shared_ptr<Shader> Probe(const std::string& name, const std::string& fragment) {
        return std::make_shared<Shader>(name, R"(#version 330 core
layout(location = 0) in vec3 aPosition;
void main() { gl_Position = vec4(aPosition, 1.0); }
)",
                                        "#version 330 core\nout vec4 fragColor;\n" + fragment);
    }

    Color32 DrawnCentre(const Mesh& mesh, const Material& material) {
        _device->BeginFrame(_window->DrawableSize());
        _device->Clear({0, 0, 0, 1});
        _device->Draw(mesh, material, glm::mat4(1.0f), _frame);
        return Frame().GetPixel(32, 32);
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

// The device sets a shader's values only when they differ from what it holds: a changed value,
// another material on the same shader and a changed frame must each still show.
TEST_F(GlDeviceTest, ValuesSetOnceStillFollowEveryChange) {
    const Mesh full = Quad(-1.0f, 1.0f);
    Material red(Shader::Lit()), green(Shader::Lit());
    red.SetColor({1, 0, 0, 1});
    green.SetColor({0, 1, 0, 1});
    ExpectNear(DrawnCentre(full, red), {255, 0, 0, 255});
    ExpectNear(DrawnCentre(full, green), {0, 255, 0, 255});
    ExpectNear(DrawnCentre(full, red), {255, 0, 0, 255});
    red.SetColor({0, 0, 1, 1});
    ExpectNear(DrawnCentre(full, red), {0, 0, 255, 255});
    // A copy holds the same values; changing it leaves the original's alone.
    Material copy = red;
    ExpectNear(DrawnCentre(full, copy), {0, 0, 255, 255});
    copy.SetColor({1, 1, 0, 1});
    ExpectNear(DrawnCentre(full, copy), {255, 255, 0, 255});
    ExpectNear(DrawnCentre(full, red), {0, 0, 255, 255});
    // No light at all in the frame: the same material goes black.
    _frame.ambient = _frame.groundAmbient = glm::vec3(0.0f);
    ExpectNear(DrawnCentre(full, red), {0, 0, 0, 255});
    // Unlit then lit again: the shading switch follows the material.
    red.SetShading(EShading::Unlit);
    ExpectNear(DrawnCentre(full, red), {0, 0, 255, 255});
    Material lit(Shader::Lit());
    lit.SetColor({0, 0, 1, 1});
    ExpectNear(DrawnCentre(full, lit), {0, 0, 0, 255});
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

TEST_F(GlDeviceTest, AMirroredProjectionKeepsFrontsAndCullsBacks) {
    // The camera's lens mirrors x: what faces it winds clockwise on screen and must stay.
    const Mesh full = Quad(-1.0f, 1.0f);
    Material material(Shader::Lit());
    FrameUniforms mirrored = _frame;
    mirrored.projection = glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1));
    mirrored.mirrored = true;
    _device->BeginFrame(_window->DrawableSize());
    _device->Clear({0, 0, 0, 1});
    _device->Draw(full, material, glm::mat4(1.0f), mirrored);
    EXPECT_GT(Frame().GetPixel(32, 32).r, 100);
    // Its back, mirrored once more by the model, is culled.
    _device->Clear({0, 0, 0, 1});
    _device->Draw(full, material, glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)), mirrored);
    ExpectNear(Frame().GetPixel(32, 32), {0, 0, 0, 255});
    // An unmirrored draw after it winds counter-clockwise again.
    _device->Clear({0, 0, 0, 1});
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

TEST_F(GlDeviceTest, EveryValueKindReachesTheShader) {
    auto mask = std::make_shared<Texture2D>(2, 2, ETextureFormat::R8, Color32{100, 0, 0, 255});
    auto voxels = std::make_shared<Texture3D>(2, 1, 1, Rgb8{255, 0, 0});
    voxels->SetPixel(1, 0, 0, {0, 200, 0});
    struct Case {
        const char* kind;
        std::string fragment;
        std::function<void(Material&)> set;
        Color32 expected;
    };
    const std::vector<Case> cases = {
        {"int",
         "uniform int uK;\nvoid main() { fragColor = vec4(float(uK) / 255.0, 0.0, 0.0, 1.0); }\n",
         [](Material& m) { m.SetInt("uK", 200); },
         {200, 0, 0, 255}},
        {"vec2",
         "uniform vec2 uV;\nvoid main() { fragColor = vec4(uV, 0.0, 1.0); }\n",
         [](Material& m) { m.SetVector("uV", glm::vec2(0.2f, 0.6f)); },
         {51, 153, 0, 255}},
        // A translation read the wrong way round (transposed) would leave the origin black.
        {"mat4",
         "uniform mat4 uM;\nvoid main() { fragColor = uM * vec4(0.0, 0.0, 0.0, 1.0); }\n",
         [](Material& m) {
             m.SetMatrix("uM", glm::translate(glm::mat4(1.0f), {0.25f, 0.5f, 0.75f}));
         },
         {64, 128, 191, 255}},
        {"vec4 and float",
         "uniform vec4 uC;\nuniform float uF;\nvoid main() { fragColor = vec4(uC.rgb * uF, 1.0); }\n",
         [](Material& m) {
             m.SetVector("uC", glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));
             m.SetFloat("uF", 0.5f);
         },
         {128, 64, 0, 255}},
        // Single channel: red is the byte, green and blue 0, alpha 1.
        {"R8 texture",
         "uniform sampler2D uMask;\nvoid main() { vec4 t = texture(uMask, vec2(0.5)); "
         "fragColor = vec4(t.r, t.g + t.b, t.a, 1.0); }\n",
         [&](Material& m) { m.SetTexture("uMask", mask); },
         {100, 0, 255, 255}},
        // After a 2D texture, so the 3D one needs a unit of its own.
        {"3D texture",
         "uniform sampler2D uMask;\nuniform sampler3D uVol;\n"
         "void main() { fragColor = texelFetch(uVol, ivec3(1, 0, 0), 0) + 0.0 * texture(uMask, vec2(0.5)); }\n",
         [&](Material& m) {
             m.SetTexture("uMask", mask);
             m.SetTexture("uVol", voxels);
         },
         {0, 200, 0, 255}},
    };
    const Mesh full = Quad(-1.0f, 1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Material material(Probe(c.kind, c.fragment));
        c.set(material);
        ExpectNear(DrawnCentre(full, material), c.expected);
    }
}

TEST_F(GlDeviceTest, SingleChannelBytesWrittenInPlaceAreUploadedAfterApply) {
    auto mask = std::make_shared<Texture2D>(1, 1, ETextureFormat::R8, Color32{255, 0, 0, 255});
    Material material(
        Probe("Mask", "uniform sampler2D uMask;\nvoid main() { fragColor = texture(uMask, vec2(0.5)); }\n"));
    material.SetTexture("uMask", mask);
    const Mesh full = Quad(-1.0f, 1.0f);
    ExpectNear(DrawnCentre(full, material), {255, 0, 0, 255});
    mask->EditBytes()[0] = 30;
    mask->Apply();
    ExpectNear(DrawnCentre(full, material), {30, 0, 0, 255});
}

TEST_F(GlDeviceTest, ChannelsReachTheirInputsAndGoWithNewVertices) {
    auto shader = std::make_shared<Shader>("Channels", R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 8) in vec3 aTint;
layout(location = 9) in float aShade;
out vec3 vColor;
void main() {
    vColor = aTint * aShade;
    gl_Position = vec4(aPosition, 1.0);
}
)",
                                           R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)");
    Material material(shader);
    Mesh full = Quad(-1.0f, 1.0f);
    full.SetChannel(8, std::vector<glm::vec3>(4, glm::vec3(1.0f, 0.0f, 1.0f)));
    full.SetChannel(9, std::vector<float>(4, 0.5f));
    ExpectNear(DrawnCentre(full, material), {128, 0, 128, 255});

    // Without the channels the inputs read GL's default (0, 0, 0, 1). The new vertices reach past
    // where the channels were, so inputs left on would read them (all ones) instead.
    std::vector<Vertex> vertices = full.Vertices();
    vertices.resize(16, Vertex{{1, 1, 1}, {1, 1, 1}, {1, 1}});
    const std::vector<uint32_t> indices = full.Indices();
    full.SetData(vertices, indices);
    ExpectNear(DrawnCentre(full, material), {0, 0, 0, 255});
}

TEST_F(GlDeviceTest, UnsetMainTexIsPlainWhiteBesideOtherTextures) {
    Material material(Shader::Lit());
    material.SetTexture("uOther", std::make_shared<Texture2D>(1, 1, Color32{255, 0, 0, 255}));
    ExpectNear(DrawnCentre(Quad(-1.0f, 1.0f), material), {255, 255, 255, 255});
}

TEST_F(GlDeviceTest, CullOffDrawsBackFacesForThatMaterialOnly) {
    const Mesh full = Quad(-1.0f, 1.0f);
    const glm::mat4 mirrored = glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1));
    Material twoSided(Shader::Lit());
    twoSided.SetColor({0, 1, 0, 1});
    twoSided.SetCull(ECullMode::Off);
    Material culled(Shader::Lit());
    _device->BeginFrame(_window->DrawableSize());
    _device->Clear({0, 0, 0, 1});
    _device->Draw(full, twoSided, mirrored, _frame);
    ExpectNear(Frame().GetPixel(32, 32), {0, 255, 0, 255});
    _device->Clear({0, 0, 0, 1});
    _device->Draw(full, culled, mirrored, _frame);
    ExpectNear(Frame().GetPixel(32, 32), {0, 0, 0, 255});
}

TEST_F(GlDeviceTest, TextureHandlesNameOneUploadedCopyPerTexture) {
    Texture2D a(2, 2);
    Texture2D b(2, 2);
    void* handle = _device->TextureHandle(a);
    EXPECT_NE(handle, nullptr);
    EXPECT_EQ(_device->TextureHandle(a), handle);
    EXPECT_NE(_device->TextureHandle(b), handle);
    a.SetPixel(0, 0, {1, 2, 3, 4});  // same size: the copy is refilled, not replaced
    EXPECT_EQ(_device->TextureHandle(a), handle);
}

// Edge smoothing draws the scene off-screen, through the shadow pass too, and puts it on the
// window at EndScene with the pixels either side of a strong edge blended; flat areas and a
// frame without it stay as drawn.
TEST_F(GlDeviceTest, EdgeSmoothingBlendsOnlyThePixelsAtAnEdge) {
    const Mesh topHalf = Quad(0.0f, 1.0f);
    Material material(Shader::Lit());
    material.SetColor({1, 0, 0, 1});
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "smoothing" : "plain");
        _device->SetEdgeSmoothing(on);
        _device->BeginFrame(_window->DrawableSize());
        _device->Clear({0, 0, 1, 1});
        _device->BeginShadowPass(64);
        _device->EndShadowPass();
        _device->Draw(topHalf, material, glm::mat4(1.0f), _frame);
        _device->EndScene();
        const Image image = Frame();
        const int x = image.Width() / 2, edge = image.Height() / 2;  // the first blue row
        ExpectNear(image.GetPixel(x, 2), {255, 0, 0, 255});
        ExpectNear(image.GetPixel(x, image.Height() - 3), {0, 0, 255, 255});
        for (int y : {edge - 1, edge}) {
            const Color32 c = image.GetPixel(x, y);
            if (on) {
                EXPECT_GT(c.r, 60) << "row " << y;
                EXPECT_GT(c.b, 60) << "row " << y;
            } else {
                EXPECT_TRUE(c.r < 5 || c.b < 5) << "row " << y;
            }
        }
        ExpectNear(image.GetPixel(x, edge - 3), {255, 0, 0, 255});
        ExpectNear(image.GetPixel(x, edge + 2), {0, 0, 255, 255});
    }
}

}  // namespace
}  // namespace engine
