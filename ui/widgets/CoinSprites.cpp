/*
 * Paints registry sprites and outlined text straight into an ImGui draw list. Nothing is kept
 * between calls, and later drawing covers earlier drawing, which the outline relies on.
 */
#include "ui/widgets/CoinSprites.h"

#include "engine/ui/SpriteRegistry.h"
#include "ui/widgets/UiSprites.h"

#include <imgui.h>

#include <cmath>

namespace game {

namespace {

// The registry's art in a square box round a centre.
void DrawNamed(std::string_view name, ImDrawList& list, ImVec2 c, float r, unsigned char alpha) {
    // An unknown name or a sprite without a draw function draws nothing and reports nothing.
    const engine::ui::NamedSprite* sprite = UiSprites::Registry().Find(name);
    if (!sprite || !sprite->draw) return;
    engine::ui::SpriteBox box;
    box.centre = {c.x, c.y};
    box.axisX = {r, 0.0f};
    // ImGui's y grows downward, so the sprite's up axis is negative: with r 10 round (50, 50) the
    // top edge is at y 40.
    box.axisY = {0.0f, -r};
    sprite->draw(list, box, glm::vec4(1.0f, 1.0f, 1.0f, static_cast<float>(alpha) / 255.0f));
}

}  // namespace

void DrawCoinSprite(ImDrawList& list, ImVec2 c, float r, unsigned char alpha) {
    DrawNamed("coin", list, c, r, alpha);
}

void DrawGemSprite(ImDrawList& list, ImVec2 c, float r, unsigned char alpha) {
    DrawNamed("gem", list, c, r, alpha);
}

void DrawOutlinedText(ImDrawList& list, ImFont* font, float size, ImVec2 at, unsigned int colour,
                      unsigned int outlineColour, float outline, const char* text) {
    if (outline > 0.0f) {
        // Eight offsets around the glyphs read as a solid rim at these sizes.
        static constexpr float kDirs[8][2] = {{1, 0},       {-1, 0},       {0, 1},        {0, -1},
                                              {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
        // The diagonals use 0.7, close to 1/√2, so all eight copies lie about equally far out.
        for (const auto& d : kDirs)
            list.AddText(font, size, ImVec2(at.x + d[0] * outline, at.y + d[1] * outline), outlineColour, text);
    }
    // Drawn last, so the fill covers the copies beneath it.
    list.AddText(font, size, at, colour, text);
}

}  // namespace game
