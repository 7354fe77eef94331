/*
 * Paints the splash card with immediate-mode Dear ImGui calls, in window pixels. Enabling the
 * component registers a draw callback and disabling drops it, so the handle in _draw decides
 * whether Draw runs. Sizes derive from the main viewport on each call, so a resize needs no extra
 * handling.
 */
#include "ui/SplashPicture.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiLayer.h"

#include <imgui.h>

namespace game {

namespace {

constexpr ImU32 kMeadow = IM_COL32(86, 170, 72, 255);
constexpr ImU32 kSky = IM_COL32(150, 210, 240, 255);
constexpr ImU32 kTitle = IM_COL32(255, 250, 225, 255);

// AddText takes the top-left corner, so half the measured extent is subtracted: a 200 by 40 text
// centred on (500, 300) starts at (400, 280).
void DrawCentredText(ImDrawList* list, ImVec2 centre, float size, ImU32 colour, const char* text) {
    ImFont* font = ImGui::GetFont();
    ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0.0f, text);
    list->AddText(font, size, ImVec2(centre.x - extent.x * 0.5f, centre.y - extent.y * 0.5f), colour, text);
}

}  // namespace

void SplashPicture::OnEnable() {
    if (_ui) _draw = _ui->AddDrawCallback([this] { Draw(); });
}

void SplashPicture::OnDisable() {
    _draw.Remove();  // not drawn while disabled; OnEnable plugs it back in
}

void SplashPicture::Draw() const {
    if (!GetGameObject().ActiveInHierarchy()) return;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const ImVec2 min = viewport->Pos;
    const ImVec2 max(min.x + viewport->Size.x, min.y + viewport->Size.y);
    const float horizon = min.y + viewport->Size.y * 0.55f;
    list->AddRectFilled(min, ImVec2(max.x, horizon), kSky);
    list->AddRectFilled(ImVec2(min.x, horizon), max, kMeadow);
    // Mown stripes across the meadow.
    const float stripe = viewport->Size.y * 0.05f;
    // Stripes alternate with bare meadow: in a 1000-pixel-high window the horizon is at 550 and
    // stripes start at 600, 700, 800 and 900.
    for (float y = horizon + stripe; y < max.y; y += stripe * 2.0f)
        list->AddRectFilled(ImVec2(min.x, y), ImVec2(max.x, y + stripe), IM_COL32(110, 190, 90, 255));
    const ImVec2 centre(min.x + viewport->Size.x * 0.5f, min.y + viewport->Size.y * 0.35f);
    const float titleSize = viewport->Size.x * 0.14f;
    // The shadow goes first, so the title covers it.
    DrawCentredText(list, ImVec2(centre.x + 3.0f, centre.y + 3.0f), titleSize, IM_COL32(40, 80, 30, 160), "Mowland");
    DrawCentredText(list, centre, titleSize, kTitle, "Mowland");
    if (_kind == Kind::Loading) {
        DrawCentredText(list, ImVec2(centre.x, min.y + viewport->Size.y * 0.8f), titleSize * 0.35f, kTitle,
                        "Loading...");
    }
}

}  // namespace game
