// The main light, the hemisphere ambient, gamma and shadows, drawn for real through Mesa (X
// display or SDL's offscreen driver; skipped without GL), and the shadow pass headless.

#include "engine/core/FixedStepClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/FrameUniforms.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Image.h"
#include "engine/render/InstancedMeshRenderer.h"
#include "engine/render/InstancedShader.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Window.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// Returns null when no window could be opened, with the reason in error for the skip message. The
// tests' pixel positions assume the 64 by 64 size set here.
std::unique_ptr<Window> OpenWindow(std::string& error) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowSettings settings;
    settings.width = 64;
    settings.height = 64;
    settings.vsync = false;
    return Window::Open(settings, error);
}

// What the lit shader makes of a grey albedo under this much light, in display bytes: decoded
// to linear, lit, encoded back.
int Expected(float albedo, float light) {
    // For albedo 0.5 and light 0.5: 0.5^2.2 is about 0.218, halved 0.109, encoded back 0.365,
    // which is 93 of 255. Nothing is clamped, so the lit value must stay within 1 for the result
    // to be a valid byte.
    return static_cast<int>(std::lround(255.0 * std::pow(std::pow(albedo, 2.2) * light, 1.0 / 2.2)));
}

// Starts with both ambients black and a white main light, so a test sees only the terms it turns
// on itself.
class LightingGl : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        _window = OpenWindow(error);
        if (!_window) GTEST_SKIP() << "no OpenGL 3.3 here: " << error;
        _device = std::make_unique<GlDevice>();
        _frame.ambient = glm::vec3(0.0f);
        _frame.groundAmbient = glm::vec3(0.0f);
        _frame.lightColor = glm::vec3(1.0f);
    }
    void TearDown() override {
        _device.reset();
        _window.reset();
    }
    // A clip-space quad over the whole view whose normal is given.
    static Mesh Quad(glm::vec3 normal) {
        // The normal is free of the geometry: the corners always wind counter-clockwise towards +z
        // and fill the view, so a quad stays visible even when its normal points sideways or down.
        std::vector<Vertex> v = {{{-1, -1, 0}, normal, {0, 0}},
                                 {{1, -1, 0}, normal, {1, 0}},
                                 {{1, 1, 0}, normal, {1, 1}},
                                 {{-1, 1, 0}, normal, {0, 1}}};
        return Mesh(v, {0, 1, 2, 0, 2, 3});
    }
    // Draws one fresh frame with whatever _frame holds at the time and returns its middle pixel.
    // Tests change _frame or the material between calls and compare the results.
    Color32 Centre(const Mesh& mesh, const Material& material) {
        _device->BeginFrame(_window->DrawableSize());
        _device->Clear({0, 0, 0, 1});
        _device->Draw(mesh, material, glm::mat4(1.0f), _frame);
        Image image;
        EXPECT_TRUE(_device->ReadPixels(image));
        return image.GetPixel(32, 32);
    }

    std::unique_ptr<Window> _window;
    std::unique_ptr<GlDevice> _device;
    FrameUniforms _frame;
};

TEST_F(LightingGl, AQuadLitFromTwoDirectionsReadsBackTheCosineOfEachInDisplaySpace) {
    const Mesh quad = Quad({0, 0, 1});
    Material material(Shader::Lit());
    material.SetColor({0.5f, 0.5f, 0.5f, 1.0f});
    // The direction points from the surface towards the light, so one equal to the normal gives
    // the full cosine of 1.
    _frame.lightDirection = glm::vec3(0, 0, 1);
    const Color32 head = Centre(quad, material);
    // The vector has length 2, so its normalised z is 0.5, the cosine of 60 degrees against the
    // quad's normal.
    _frame.lightDirection = glm::normalize(glm::vec3(std::sqrt(3.0f), 0, 1));  // 60 degrees off
    const Color32 slant = Centre(quad, material);
    _frame.lightDirection = glm::vec3(0, 0, -1);  // from behind
    const Color32 behind = Centre(quad, material);

    EXPECT_NEAR(head.r, Expected(0.5f, 1.0f), 2);
    EXPECT_NEAR(slant.r, Expected(0.5f, 0.5f), 2);  // 93, where light in display space gives 64
    // The cosine is -1 here and must be cut off at 0. With black ambient nothing else adds light,
    // so the match can be exact.
    EXPECT_EQ(behind.r, 0);
    EXPECT_GT(head.r, slant.r + 20);
}

TEST_F(LightingGl, LightColourAndIntensityScaleTheLightAndUnlitIgnoresIt) {
    const Mesh quad = Quad({0, 0, 1});
    Material material(Shader::Lit());
    material.SetColor({0.8f, 0.8f, 0.8f, 1.0f});
    _frame.lightDirection = glm::vec3(0, 0, 1);
    // The light colour is linear. Green at 0.25 on an albedo of 0.8 comes out as 0.8 *
    // 0.25^(1/2.2), about 0.426 or byte 109, not a quarter of 204.
    _frame.lightColor = glm::vec3(1.0f, 0.25f, 0.0f);
    const Color32 lit = Centre(quad, material);
    EXPECT_NEAR(lit.r, Expected(0.8f, 1.0f), 2);
    EXPECT_NEAR(lit.g, Expected(0.8f, 0.25f), 2);
    EXPECT_EQ(lit.b, 0);

    material.SetShading(EShading::Unlit);
    const Color32 unlit = Centre(quad, material);
    // Unlit writes the material colour as it is: 0.8 * 255 = 204 in every channel, though the
    // light has no blue at all.
    EXPECT_NEAR(unlit.r, 204, 2);
    EXPECT_NEAR(unlit.g, 204, 2);
    EXPECT_NEAR(unlit.b, 204, 2);
}

TEST_F(LightingGl, FacesLookingUpTakeTheSkyAndFacesLookingDownTheGround) {
    Material material(Shader::Lit());
    // With the main light off, only the hemisphere ambient is left: blue from the sky and red from
    // the ground, so each channel tells which side it came from.
    _frame.lightColor = glm::vec3(0.0f);
    _frame.ambient = glm::vec3(0.0f, 0.0f, 1.0f);
    _frame.groundAmbient = glm::vec3(1.0f, 0.0f, 0.0f);
    const Color32 up = Centre(Quad({0, 1, 0}), material);
    const Color32 down = Centre(Quad({0, -1, 0}), material);
    const Color32 side = Centre(Quad({0, 0, 1}), material);
    EXPECT_NEAR(up.b, 255, 2);
    EXPECT_NEAR(up.r, 0, 2);
    EXPECT_NEAR(down.r, 255, 2);
    EXPECT_NEAR(down.b, 0, 2);
    // A level normal takes half of each colour. The blend is made in linear light, so half reads
    // back as 186 rather than 128.
    EXPECT_NEAR(side.r, Expected(1.0f, 0.5f), 2);
    EXPECT_NEAR(side.b, Expected(1.0f, 0.5f), 2);
}

TEST_F(LightingGl, RimBrightensOnlyEdgesTurnedFromTheCamera) {
    Material material(Shader::Lit());
    material.SetColor({0.5f, 0.5f, 0.5f, 1.0f});
    _frame.lightColor = glm::vec3(0.0f);
    // Equal sky and ground make the ambient the same for any normal, so the two quads differ only
    // through the rim.
    _frame.ambient = _frame.groundAmbient = glm::vec3(0.2f);
    _frame.cameraPosition = glm::vec3(0, 0, 5);
    const Mesh facing = Quad({0, 0, 1});
    // Seen from the camera on +z, this normal has a z of about 0.1, so the surface counts as
    // nearly edge-on although the quad itself still faces the view.
    const Mesh edgeOn = Quad(glm::normalize(glm::vec3(1, 0, 0.1f)));
    // Both baselines must be taken before SetRim, since the material is shared by the later draws.
    const Color32 facingPlain = Centre(facing, material), edgePlain = Centre(edgeOn, material);
    material.SetRim(1.0f);
    EXPECT_NEAR(Centre(facing, material).r, facingPlain.r, 2);
    EXPECT_GT(Centre(edgeOn, material).r, edgePlain.r + 30);
}

TEST_F(LightingGl, FarSurfacesTakeTheFogColourAndUnlitOnesStayClear) {
    const Mesh quad = Quad({0, 0, 1});
    Material material(Shader::Lit());
    material.SetColor({0.5f, 0.5f, 0.5f, 1.0f});
    _frame.lightDirection = glm::vec3(0, 0, 1);
    _frame.cameraPosition = glm::vec3(0, 0, 5);
    _frame.fogColor = glm::vec3(0.0f, 0.25f, 1.0f);
    // Taken before any fog range is set, as the baseline for the case where fog starts beyond the
    // quad.
    const Color32 clear = Centre(quad, material);
    _frame.fogStart = 1.0f;  // the quad is 5 m off: wholly in the fog
    _frame.fogEnd = 2.0f;
    const Color32 fogged = Centre(quad, material);
    _frame.fogStart = 10.0f;  // starts beyond it
    _frame.fogEnd = 20.0f;
    const Color32 before = Centre(quad, material);
    _frame.fogStart = 1.0f;
    _frame.fogEnd = 2.0f;
    // The range is back to 1 to 2, which hid the lit quad completely, so an unchanged colour can
    // only come from the unlit shading.
    material.SetShading(EShading::Unlit);
    const Color32 unlit = Centre(quad, material);

    EXPECT_NEAR(fogged.r, 0, 2);
    // Full fog replaces the surface colour. The fog colour is linear too, so green 0.25 is encoded
    // to about 136.
    EXPECT_NEAR(fogged.g, Expected(1.0f, 0.25f), 2);
    EXPECT_NEAR(fogged.b, 255, 2);
    EXPECT_NEAR(before.r, clear.r, 2);
    EXPECT_NEAR(before.b, clear.b, 2);
    // The material's own 0.5 * 255, rounded to 128.
    EXPECT_NEAR(unlit.r, 128, 2);
    EXPECT_NEAR(unlit.b, 128, 2);
}

// A ground plane seen from straight above with a box hovering over its middle, lit from above.
class ShadowGl : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        _window = OpenWindow(error);
        if (!_window) GTEST_SKIP() << "no OpenGL 3.3 here: " << error;
        _device = std::make_unique<GlDevice>();
        // The renderer is given the pump's app, the device and the window, so it is made last here
        // and released first in TearDown.
        _renderer = std::make_unique<Renderer>(_pump.App(), *_device, _window.get());
        // Shot reads the picture through LastFrame, which needs the renderer to keep it.
        _renderer->SetKeepLastFrame(true);
        _renderer->SetMainLight({0, 1, 0}, glm::vec3(1.0f), 1.0f);
        _renderer->SetAmbient(glm::vec3(0.2f), glm::vec3(0.2f));
        Camera& camera = _renderer->MainCamera();
        // The small offset in z keeps the view from being exactly vertical, where the usual up
        // axis would give no sideways direction. It also puts +z at the top of the picture.
        camera.SetPosition({0, 12, -0.01f});
        camera.LookAt({0, 0, 0});
        auto ground = std::make_shared<Material>(Shader::Lit());
        ground->SetColor({0.6f, 0.6f, 0.6f, 1.0f});
        _pump.TestScene().CreateGameObject("Ground").AddComponent<MeshRenderer>(
            std::make_shared<Mesh>(Mesh::Plane({20, 20})), ground);
        _caster = &_pump.TestScene().CreateGameObject("Caster");
        // The box is 0.5 high, so it spans heights 1.75 to 2.25 and never touches the ground.
        _caster->GetTransform().SetPosition({0, 2, 0});
        _casterMaterial = std::make_shared<Material>(Shader::Lit());
        _caster->AddComponent<MeshRenderer>(std::make_shared<Mesh>(Mesh::Box({2, 0.5f, 2})), _casterMaterial);
    }
    void TearDown() override {
        _renderer.reset();
        _device.reset();
        _window.reset();
    }
    // Pumps a single frame, so settings changed since the last shot show in this one.
    Image Shot() {
        _pump.Pump(1);
        return _renderer->LastFrame();
    }

    testing::FramePump _pump;
    std::unique_ptr<Window> _window;
    std::unique_ptr<GlDevice> _device;
    std::unique_ptr<Renderer> _renderer;
    GameObject* _caster = nullptr;
    std::shared_ptr<Material> _casterMaterial;
};

TEST_F(ShadowGl, ACasterBetweenLightAndGroundDarkensTheGroundUnderItOnly) {
    _renderer->SetShadows(true, 512, 40.0f);
    // Light from 45 degrees off +x: the shadow lies about 2 m towards -x of the box.
    _renderer->SetMainLight({1, 1, 0}, glm::vec3(1.0f), 1.0f);
    // At 45 degrees each point's shadow moves by its own height: from x = -1 - 2.25 to 1 - 1.75,
    // so -3.25 to -0.75 on the ground. The box itself hides part of that from above, and the
    // sample 9 pixels left, near x = -2, lies in the part still seen.
    const Image on = Shot();
    _renderer->SetShadows(false);
    const Image off = Shot();
    // The positions below hold only for a picture 64 pixels wide, so another drawable size stops
    // the test here.
    ASSERT_EQ(on.Width(), 64);
    // From the camera above, looking down with +z at the top, -x is on the left of the
    // picture (the world is left-handed), about 4.6 pixels a metre.
    const Color32 shadowOn = on.GetPixel(32 - 9, 32), shadowOff = off.GetPixel(32 - 9, 32);
    // About 5.7 m from the middle along both axes, well outside the shadow.
    const Color32 farOn = on.GetPixel(32 + 26, 6), farOff = off.GetPixel(32 + 26, 6);
    // The same pixel is compared with shadows on and off, so camera, ambient and light cancel out
    // and only the shadow can make the gap of 40.
    EXPECT_LT(shadowOn.r + 40, shadowOff.r);
    EXPECT_NEAR(farOn.r, farOff.r, 2);
    // The sunny side of the box's shadow line stays as bright.
    const Color32 sunnyOn = on.GetPixel(32 + 16, 32 + 20), sunnyOff = off.GetPixel(32 + 16, 32 + 20);
    EXPECT_NEAR(sunnyOn.r, sunnyOff.r, 2);
}

TEST_F(ShadowGl, AMaterialThatCastsNoShadowLeavesTheGroundLit) {
    _renderer->SetShadows(true, 512, 40.0f);
    _renderer->SetMainLight({1, 1, 0}, glm::vec3(1.0f), 1.0f);
    _casterMaterial->SetCastsShadows(false);
    const Image on = Shot();
    _renderer->SetShadows(false);
    const Image off = Shot();
    EXPECT_NEAR(on.GetPixel(41, 32).r, off.GetPixel(41, 32).r, 2);
}

// Headless: the pass runs through the null device with every caster, plain and instanced.
TEST(ShadowPass, CastersPlainAndInstancedGoInAndNonCastersStayOut) {
    testing::FramePump pump;
    NullDevice device;
    Renderer renderer(pump.App(), device, nullptr);
    auto mesh = std::make_shared<Mesh>(Mesh::Box({1, 1, 1}));
    auto casting = std::make_shared<Material>(Shader::Lit());
    auto glow = std::make_shared<Material>(Shader::Lit());
    glow->SetShading(EShading::Unlit);
    // Casting is a flag of its own on the material, set here beside the unlit shading.
    glow->SetCastsShadows(false);
    pump.TestScene().CreateGameObject("A").AddComponent<MeshRenderer>(mesh, casting);
    pump.TestScene().CreateGameObject("Glow").AddComponent<MeshRenderer>(mesh, glow);
    auto& batch = pump.TestScene().CreateGameObject("Hay").AddComponent<InstancedMeshRenderer>(
        mesh, std::make_shared<Material>(InstancedShader::Lit()));
    batch.Instances().resize(5);
    // Recording has to be on before the frames whose draws are inspected at the end.
    device.KeepDraws(true);

    pump.Pump(1);
    EXPECT_EQ(device.ShadowPasses(), 0);  // off until asked
    renderer.SetShadows(true);
    pump.Pump(2);
    EXPECT_EQ(device.ShadowPasses(), 2);
    // Two frames, each with 1 plain caster and 5 instances, make 12. Instances count one by one,
    // and the glowing object adds none.
    EXPECT_EQ(device.ShadowCasters(), 2 * (1 + 5));
    EXPECT_TRUE(renderer.Frame().shadowed);
    // Every material still draws, with its shading as data.
    ASSERT_EQ(device.Draws().size(), 3u);
    // Three frames were pumped but the list holds 3 draws, so it covers one frame only. Index 1 is
    // the glowing object, the second one created.
    EXPECT_EQ(device.Draws()[1].shading, EShading::Unlit);
}

}  // namespace
}  // namespace engine
