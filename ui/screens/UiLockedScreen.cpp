/*
 * Draws a box with the locked building's name and the level it needs, using Dear ImGui. Enabling
 * the screen works the texts out once from the active building and the gameplay config, then
 * registers Draw with the UI layer; disabling removes it. Construct has to supply both sources
 * before that, or Fill leaves the texts as they were.
 */
#include "ui/screens/UiLockedScreen.h"

#include "core/config/GameplayConfig.h"
#include "engine/di/Resolver.h"
#include "engine/text/EnumNames.h"
#include "engine/ui/UiLayer.h"
#include "farm/buildings/Buildings.h"
#include "ui/IUiNavigator.h"

#include <imgui.h>

namespace game {

void UiLockedScreen::Inject(engine::di::Resolver& resolver) {
    Construct(resolver.Resolve<IUiNavigator>(), resolver.Resolve<Buildings>(), resolver.Resolve<GameplayConfig>());
}

void UiLockedScreen::Construct(std::shared_ptr<IUiNavigator> navigator, std::shared_ptr<Buildings> buildings,
                               std::shared_ptr<const GameplayConfig> gameplay) {
    UiScreen::Construct(std::move(navigator));
    _buildings = std::move(buildings);
    _gameplay = std::move(gameplay);
}

void UiLockedScreen::OnEnable() {
    UiScreen::OnEnable();
    Fill();
    if (_ui) _draw = _ui->AddDrawCallback([this] { Draw(); });
}

void UiLockedScreen::OnDisable() {
    _draw.Remove();  // not drawn while disabled; OnEnable plugs it back in
    UiScreen::OnDisable();
}

void UiLockedScreen::Fill() {
    if (!_buildings || !_gameplay) return;
    EBuilding building = _buildings->Active.Value();
    auto name = _gameplay->BuildingNames.find(building);
    // A building missing from the config still gets a line: its enum name here, and "level 0"
    // below.
    _buildingName = name != _gameplay->BuildingNames.end() ? name->second : std::string(engine::EnumName(building));
    auto level = _gameplay->UnlockBuildingByLevel.find(building);
    _requiredLevel = "level " + std::to_string(level != _gameplay->UnlockBuildingByLevel.end() ? level->second : 0);
}

void UiLockedScreen::Draw() {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImDrawList* list = ImGui::GetForegroundDrawList();
    ImVec2 size = viewport->Size;
    // ImGui positions are absolute, hence the viewport's Pos. On a 1080 x 1920 viewport at the
    // origin the box spans x 162 to 918 and y 614 to 922, with the name's top near 743.
    ImVec2 min{viewport->Pos.x + size.x * 0.15f, viewport->Pos.y + size.y * 0.32f};
    ImVec2 max{viewport->Pos.x + size.x * 0.85f, viewport->Pos.y + size.y * 0.48f};
    list->AddRectFilled(min, max, IM_COL32(30, 36, 48, 220), 18.0f);
    list->AddRect(min, max, IM_COL32(255, 214, 64, 255), 18.0f, 0, 3.0f);
    auto centred = [&](const std::string& text, float y, ImU32 colour) {
        // AddText takes the top-left corner, so half the measured width is taken off the box's
        // middle.
        ImVec2 extent = ImGui::CalcTextSize(text.c_str());
        list->AddText({(min.x + max.x - extent.x) * 0.5f, y}, colour, text.c_str());
    };
    centred("Locked", min.y + 16.0f, IM_COL32(255, 120, 90, 255));
    centred(_buildingName, min.y + (max.y - min.y) * 0.42f, IM_COL32(255, 255, 255, 255));
    centred(_requiredLevel, min.y + (max.y - min.y) * 0.68f, IM_COL32(255, 214, 64, 255));
}

}  // namespace game
