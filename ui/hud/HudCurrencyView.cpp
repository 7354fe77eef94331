#include "ui/hud/HudCurrencyView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiLayer.h"
#include "ui/effects/UiGetCoinEffect.h"
#include "ui/widgets/CoinSprites.h"
#include "ui/widgets/UiReference.h"

#include <imgui.h>

#include <cfloat>

namespace game {

HudCurrencyView::HudCurrencyView(engine::UiLayer* ui, UiGetCoinEffect& softEffect, UiGetCoinEffect& hardEffect)
    : _ui(ui), _soft(&softEffect), _hard(&hardEffect) {
    softEffect.SetDefaultTarget(kSoftCounter - glm::vec2(130.0f, 0.0f));
    hardEffect.SetDefaultTarget(kHardCounter - glm::vec2(130.0f, 0.0f));
}

void HudCurrencyView::SetSoftCurrencyAmount(std::int64_t amount) {
    _softText = std::to_string(amount);
}

void HudCurrencyView::SetHardCurrencyAmount(int amount) {
    _hardText = std::to_string(amount);
}

void HudCurrencyView::PlaySoftCurrencyReward(int coins, int total, std::function<void(int)> perCoin,
                                             std::function<void()> end) {
    if (UiGetCoinEffect* effect = _soft.Get()) {
        effect->SpawnCoinsForTotal(coins, total, std::move(perCoin), std::move(end));
        return;
    }
    if (perCoin) perCoin(total);  // no effect to fly them: paid at once
    if (end) end();
}

// The whole amount always arrives: one gem per coin up to the cap, above it shares.
void HudCurrencyView::PlayHardCurrencyReward(int amount, std::function<void(int)> perCoin, std::function<void()> end) {
    if (UiGetCoinEffect* effect = _hard.Get()) {
        effect->SpawnCoinsForTotal(amount, amount, std::move(perCoin), std::move(end));
        return;
    }
    if (perCoin) perCoin(amount);
    if (end) end();
}

void HudCurrencyView::OnEnable() {
    if (_ui) _draw = _ui->AddDrawCallback([this] { Draw(); });
}

void HudCurrencyView::OnDisable() {
    _draw.Remove();  // not drawn while disabled; OnEnable plugs it back in
}

void HudCurrencyView::Draw() const {
    if (!GetGameObject().ActiveInHierarchy()) return;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const UiReference ref = UiReference::ForDisplay({display.x, display.y});
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    ImFont* font = _ui->BoldFont();
    const float textSize = ref.Size(72.0f);
    auto counter = [&](glm::vec2 centre, const std::string& text, bool gem, const UiGetCoinEffect* effect) {
        const glm::vec2 min = ref.ToWindow(centre - glm::vec2(200.0f, 52.0f));
        const glm::vec2 max = ref.ToWindow(centre + glm::vec2(200.0f, 52.0f));
        list->AddRectFilled({min.x, min.y}, {max.x, max.y}, IM_COL32(20, 40, 20, 150), ref.Size(52.0f));
        const float pulse = effect ? effect->TargetScale() : 1.0f;
        const glm::vec2 icon = ref.ToWindow(centre - glm::vec2(130.0f, 0.0f));
        if (gem)
            DrawGemSprite(*list, {icon.x, icon.y}, ref.Size(46.0f) * pulse);
        else
            DrawCoinSprite(*list, {icon.x, icon.y}, ref.Size(46.0f) * pulse);
        const ImVec2 extent = font->CalcTextSizeA(textSize, FLT_MAX, 0.0f, text.c_str());
        const glm::vec2 at = ref.ToWindow(centre + glm::vec2(40.0f, 0.0f));
        DrawOutlinedText(*list, font, textSize, {at.x - extent.x * 0.5f, at.y - extent.y * 0.5f},
                         IM_COL32(255, 255, 255, 255), IM_COL32(30, 30, 30, 255), std::max(ref.Size(4.0f), 1.0f),
                         text.c_str());
    };
    counter(kSoftCounter, _softText, false, _soft.Get());
    counter(kHardCounter, _hardText, true, _hard.Get());
}

}  // namespace game
