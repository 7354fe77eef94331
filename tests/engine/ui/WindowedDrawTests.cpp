/*
 * Renders one small UI scene through OpenGL and compares single pixels of the frame that is read
 * back. Three elements are stretched over three quarters of a 120 x 200 window by anchors alone,
 * and the fourth quarter stays background. Pumping the application draws the canvas, and the
 * renderer keeps the last frame for the test to read. The test skips itself when no window can be
 * opened.
 */
#include "engine/core/Application.h"
#include "engine/core/FixedStepClock.h"
#include "engine/input/Input.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Window.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiLayer.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace engine::ui {
namespace {

// Draws the UI for real through Mesa (X when there is a display, else SDL's offscreen driver)
// and reads the frame back. Skipped on a machine with no GL at all.
TEST(WindowedUiTest, ImagesAndSpritesReachTheFrameWhereTheirAnchorsSay) {
    // The last argument 0 keeps a driver that is already set in the environment.
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    WindowSettings settings;
    settings.width = 120;
    settings.height = 200;
    settings.vsync = false;
    std::unique_ptr<Window> window = Window::Open(settings, error);
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 here: " << error;
    {
        // The inner scope destroys the device, renderer and UI while the window declared outside,
        // and with it the GL context, still exists.
        Application app(std::make_unique<FixedStepClock>(1.0 / 60.0));
        testing::FramePump pump(app);
        GlDevice device;
        Renderer renderer(app, device, window.get());
        // Asked for before any frame is drawn, since LastFrame is read after the pump.
        renderer.SetKeepLastFrame(true);
        renderer.MainCamera().SetBackground(glm::vec4(0, 0, 0, 1));
        Input input;
        UiLayer layer(app, input, window.get());
        UiSystem ui(app, &input, &layer, window.get());

        Canvas& canvas = UiBuilder::CreateCanvas(pump.TestScene());
        Image& red = UiBuilder::CreateImage(canvas.Rect(), "Red", glm::vec4(1, 0, 0, 1));
        red.Rect()->SetAnchors({0, 0}, {0.5f, 0.5f});  // bottom-left quarter
        // With a zero size delta the rect is exactly its anchors: x 0 to 60 and, counted from the
        // top, y 100 to 200.
        red.Rect()->SetSizeDelta({0, 0});
        auto texture = std::make_shared<Texture2D>(2, 1);
        texture->SetPixel(0, 0, {0, 255, 0, 255});
        texture->SetPixel(1, 0, {0, 0, 255, 255});
        // No blending between the two texels, so green fills x 60 to 90 and blue 90 to 120, and
        // the samples at 75 and 105 are pure.
        texture->SetFilter(EFilterMode::Point);
        Image& sprite = UiBuilder::CreateImage(canvas.Rect(), "Sprite");
        sprite.SetTexture(texture);
        sprite.Rect()->SetAnchors({0.5f, 0.5f}, {1, 1});  // top-right quarter
        sprite.Rect()->SetSizeDelta({0, 0});

        Text& text = UiBuilder::CreateText(canvas.Rect(), "Label", "HHHH", 200.0f);
        text.Rect()->SetAnchors({0.5f, 0}, {1, 0.5f});  // bottom-right quarter
        text.Rect()->SetSizeDelta({0, 0});

        pump.Pump(2);
        // Qualified because plain Image means the UI component in this namespace.
        const engine::Image& frame = renderer.LastFrame();
        ASSERT_EQ(frame.Width(), 120);
        auto at = [&](int x, int yFromTop) { return frame.GetPixel(x, yFromTop); };
        EXPECT_EQ(at(30, 150), (Color32{255, 0, 0, 255}));
        EXPECT_EQ(at(75, 50), (Color32{0, 255, 0, 255}));
        EXPECT_EQ(at(105, 50), (Color32{0, 0, 255, 255}));
        // Nothing covers the top-left quarter, so the camera's black background shows.
        EXPECT_EQ(at(30, 50), (Color32{0, 0, 0, 255}));
        // Red and green both high means white here. The bound is loose because glyph edges are
        // blended and the exact shapes depend on the font.
        int lit = 0;  // the text's white strokes in the bottom-right quarter
        for (int y = 100; y < 200; ++y)
            for (int x = 60; x < 120; ++x) lit += at(x, y).r > 200 && at(x, y).g > 200;
        EXPECT_GT(lit, 20);
    }
}

}  // namespace
}  // namespace engine::ui
