/*
 * Adds the bottom inset to the panel's height once, at start, and leaves its width alone.
 */
#include "ui/widgets/SafeBottomPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace game {

void SafeBottomPanel::Start() {
    auto* rect = GetGameObject().GetComponent<engine::ui::RectTransform>();
    const engine::ui::Canvas* canvas = engine::ui::Canvas::Of(GetGameObject());
    const engine::ui::UiSystem* ui = engine::ui::UiSystem::Of(GetApplication());
    if (!rect || !canvas || !ui) {
        engine::Log::Warning("SafeBottomPanel: {} is not on a canvas, its height is kept", GetGameObject().Name());
        return;
    }
    const float screenHeight = ui->ScreenSize().y;
    if (screenHeight <= 0.0f) return;
    const float canvasHeight = canvas->Rect().Size().y;
    // The inset is in screen pixels and the panel in canvas units, so it is scaled: 100 of 2000
    // pixels on a canvas 1920 high gives 96.
    const float inset = canvasHeight * (ui->SafeArea().position.y / screenHeight);
    rect->SetSizeDelta(rect->SizeDelta() + glm::vec2(0.0f, inset));
}

}  // namespace game
