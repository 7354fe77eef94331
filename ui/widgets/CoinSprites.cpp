#include "ui/widgets/CoinSprites.h"

#include <imgui.h>

#include <cmath>

namespace game {

namespace {

unsigned int WithAlpha(unsigned int colour, unsigned char alpha) {
    const unsigned int a = ((colour >> IM_COL32_A_SHIFT) & 0xFF) * alpha / 255;
    return (colour & ~IM_COL32_A_MASK) | (a << IM_COL32_A_SHIFT);
}

}  // namespace

void DrawCoinSprite(ImDrawList& list, ImVec2 c, float r, unsigned char alpha) {
    list.AddCircleFilled(c, r, WithAlpha(IM_COL32(176, 112, 16, 255), alpha), 32);
    list.AddCircleFilled(c, r * 0.86f, WithAlpha(IM_COL32(255, 200, 40, 255), alpha), 32);
    list.AddCircle(c, r * 0.62f, WithAlpha(IM_COL32(214, 150, 20, 255), alpha), 32, r * 0.1f);
    list.AddCircleFilled(ImVec2(c.x - r * 0.3f, c.y - r * 0.32f), r * 0.16f,
                         WithAlpha(IM_COL32(255, 246, 200, 255), alpha), 16);
}

void DrawGemSprite(ImDrawList& list, ImVec2 c, float r, unsigned char alpha) {
    const ImVec2 top(c.x, c.y - r);
    const ImVec2 left(c.x - r * 0.9f, c.y - r * 0.25f);
    const ImVec2 right(c.x + r * 0.9f, c.y - r * 0.25f);
    const ImVec2 bottom(c.x, c.y + r);
    list.AddQuadFilled(top, right, bottom, left, WithAlpha(IM_COL32(40, 150, 240, 255), alpha));
    list.AddTriangleFilled(top, right, ImVec2(c.x, c.y - r * 0.25f), WithAlpha(IM_COL32(140, 215, 255, 255), alpha));
    list.AddTriangleFilled(left, ImVec2(c.x, c.y - r * 0.25f), bottom, WithAlpha(IM_COL32(20, 100, 200, 255), alpha));
    list.AddQuad(top, right, bottom, left, WithAlpha(IM_COL32(10, 50, 110, 255), alpha), r * 0.12f);
}

void DrawOutlinedText(ImDrawList& list, ImFont* font, float size, ImVec2 at, unsigned int colour,
                      unsigned int outlineColour, float outline, const char* text) {
    if (outline > 0.0f) {
        // Eight offsets around the glyphs read as a solid rim at these sizes.
        static constexpr float kDirs[8][2] = {{1, 0},       {-1, 0},       {0, 1},        {0, -1},
                                              {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
        for (const auto& d : kDirs)
            list.AddText(font, size, ImVec2(at.x + d[0] * outline, at.y + d[1] * outline), outlineColour, text);
    }
    list.AddText(font, size, at, colour, text);
}

}  // namespace game
