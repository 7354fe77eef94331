/*
 * Converts the safe area from screen pixels to anchor fractions. Start makes sure that a
 * RectTransform and a UI system exist, then passes the area to ApplySafeArea, which looks both up
 * itself and so can also be called alone.
 */
#include "ui/widgets/SafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace game {

void SafeArea::Start() {
    if (!GetGameObject().GetComponent<engine::ui::RectTransform>()) {
        engine::Log::Error("Cannot apply safe area - no RectTransform found on {}", GetGameObject().Name());
        GetGameObject().Destroy();
        return;
    }
    const engine::ui::UiSystem* ui = engine::ui::UiSystem::Of(GetApplication());
    if (!ui) {
        engine::Log::Warning("SafeArea: no UI system, {} keeps its anchors", GetGameObject().Name());
        return;
    }
    ApplySafeArea(ui->SafeArea());
}

void SafeArea::ApplySafeArea(const engine::ui::Rect& rect) {
    auto* panel = GetGameObject().GetComponent<engine::ui::RectTransform>();
    const engine::ui::UiSystem* ui = engine::ui::UiSystem::Of(GetApplication());
    if (!panel || !ui) return;
    const glm::vec2 screen = ui->ScreenSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;  // a minimised window has no size to divide by
    // On a 1000 x 2000 screen, an area at (0, 100) sized 1000 x 1800 gives anchors (0, 0.05) and
    // (1, 0.95).
    panel->SetAnchors(rect.position / screen, (rect.position + rect.size) / screen);
}

}  // namespace game
