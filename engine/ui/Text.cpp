/*
 * Draws a text block straight into the ImGui draw list, in pixels. The rectangle's corners give a
 * pixel box and a scale, which set the font size; the text is split into lines for that size,
 * shrunk if asked, then placed line by line by the alignment. Nothing is drawn without a
 * rectangle, list, body font or visible colour.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"

#include <imgui.h>
#include <glm/common.hpp>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

namespace engine::ui {

namespace {
// The title font is rasterised larger; big texts use it so they stay sharp.
constexpr float kTitleFontFrom = 32.0f;
}  // namespace

void Text::Draw(const UiDrawContext& context) const {
    const RectTransform* rect = Rect();
    if (!rect || !context.list || _text.empty() || !context.bodyFont) return;
    const glm::vec4 colour = DrawColor(context);
    if (colour.a <= 0.0f) return;

    std::array<glm::vec3, 4> corners;
    rect->GetWorldCorners(corners);
    // Only the upright box around the corners is kept, so text in a rotated rectangle is still
    // drawn level.
    glm::vec2 lo(FLT_MAX), hi(-FLT_MAX);
    for (const auto& c : corners) {
        const glm::vec2 p = context.ToImGui(c);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const float rectHeight = rect->GetRect().size.y;
    // Pixels per canvas unit, taken from the height: a rectangle 50 units high covering 100 pixels
    // gives 2, so font size 20 becomes 40 pixels and uses the title font if there is one.
    const float scale = rectHeight > 0.0f ? (hi.y - lo.y) / rectHeight : 1.0f;
    float px = _fontSize * scale;
    if (px < 1.0f) return;
    ImFont* font = (px >= kTitleFontFrom && context.titleFont) ? context.titleFont : context.bodyFont;
    if (_bold && context.boldFont) font = context.boldFont;
    const float wrapWidth = _wrap ? std::max(hi.x - lo.x, 1.0f) : FLT_MAX;

    // Lines: the text's own breaks, then word wraps.
    static thread_local std::vector<std::pair<const char*, const char*>> lines;
    // Fills lines with pointer pairs into _text, without copying. It has to run again whenever the
    // size changes, as the wraps depend on it.
    auto split = [&](float size) {
        lines.clear();
        const char* begin = _text.data();
        const char* const end = begin + _text.size();
        for (;;) {
            const char* lineEnd = std::find(begin, end, '\n');
            const char* s = begin;
            do {
                const char* cut = lineEnd;
                if (_wrap) cut = font->CalcWordWrapPositionA(size / font->FontSize, s, lineEnd, wrapWidth);
                if (cut == s && cut < lineEnd) ++cut;  // a single glyph wider than the box still shows
                // Reached at least once per break, so an empty line, or a break at the very end,
                // still takes up a line's height.
                lines.emplace_back(s, cut);
                s = cut;
                while (s < lineEnd && *s == ' ') ++s;
            } while (s < lineEnd);
            if (lineEnd == end) break;
            begin = lineEnd + 1;
        }
    };
    split(px);
    if (_shrinkToFit) {
        // Smaller type wraps into fewer lines, so each step shrinks by less than the overflow.
        const float box = hi.y - lo.y;
        // Three lines at 40 pixels need 120; in a box of 60 the ratio is 0.5, its root 0.71 is
        // raised to 0.8, and the next try is 32 pixels. The limits keep a step from overshooting
        // or stalling, and after 16 steps or at 1 pixel the text is drawn even if it still
        // overflows.
        for (int step = 0; step < 16 && px > 1.0f && px * static_cast<float>(lines.size()) > box; ++step) {
            const float ratio = box / (px * static_cast<float>(lines.size()));
            px = std::max(1.0f, px * std::clamp(std::sqrt(ratio), 0.8f, 0.98f));
            split(px);
        }
    }

    // The alignment counts row by row, three to a row: 5 is column 2 (right), row 1 (middle).
    const int column = static_cast<int>(_alignment) % 3;
    const int row = static_cast<int>(_alignment) / 3;
    const float total = px * static_cast<float>(lines.size());
    float y = row == 0 ? lo.y : row == 1 ? (lo.y + hi.y - total) * 0.5f : hi.y - total;
    const ImU32 packed = context.Pack(colour);
    const float rim = _outlineWidth * scale;
    // The outline's alpha is multiplied by the text's, so both fade together.
    const ImU32 rimColour = context.Pack(glm::vec4(glm::vec3(_outlineColour), _outlineColour.a * colour.a));
    for (const auto& [b, e] : lines) {
        const float w = font->CalcTextSizeA(px, FLT_MAX, 0.0f, b, e).x;
        const float x = column == 0 ? lo.x : column == 1 ? (lo.x + hi.x - w) * 0.5f : hi.x - w;
        if (b != e && rim > 0.0f) {
            // Eight offset copies drawn before the text form the outline; 0.7 on both axes keeps
            // the diagonal ones about as far out as the straight ones.
            static constexpr float kRing[8][2] = {{-1, 0},        {1, 0},        {0, -1},       {0, 1},
                                                  {-0.7f, -0.7f}, {0.7f, -0.7f}, {-0.7f, 0.7f}, {0.7f, 0.7f}};
            for (const auto& d : kRing)
                context.list->AddText(font, px, ImVec2(x + d[0] * rim, y + d[1] * rim), rimColour, b, e);
        }
        if (b != e) context.list->AddText(font, px, ImVec2(x, y), packed, b, e);
        y += px;
    }
}

}  // namespace engine::ui
