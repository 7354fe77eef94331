/*
 * Shows the two wallet counters and plays the coin flights that fill them. The counters exist in
 * two forms: widgets from a loaded layout, or shapes drawn through ImGui by a callback that lives
 * only while the component is enabled. Setters store the text for the drawn form and pass it to
 * the widget if there is one. Rewards go to a flight effect, or are paid at once when it is gone,
 * so the caller's callbacks carry the credit either way.
 */
#include "ui/hud/HudCurrencyView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/serial/RecordErrors.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayer.h"
#include "ui/effects/UiGetCoinEffect.h"
#include "ui/widgets/CoinSprites.h"
#include "ui/widgets/UiReference.h"

#include <imgui.h>

#include <cfloat>

namespace game {

// Build looks the parts up by these same names, so a rename has to be made in both places.
UiViewSchema HudCurrencyView::Schema() {
    return {"HudCurrencyView",
            {{"softText", EUiElement::Text},
             {"hardText", EUiElement::Text},
             {"softIcon", EUiElement::Image},
             {"hardIcon", EUiElement::Image}}};
}

// The coins land on the icons; the layout puts them where the drawn counters had them.
HudCurrencyView::HudCurrencyView(engine::UiLayer* ui, UiGetCoinEffect& softEffect, UiGetCoinEffect& hardEffect,
                                 Parts parts)
    : _ui(ui), _parts(parts), _soft(&softEffect), _hard(&hardEffect) {
    // The offset of 130 to the left is also the one Draw uses for the icon; change both together
    // or the coins land beside it.
    softEffect.SetDefaultTarget(kSoftCounter - glm::vec2(130.0f, 0.0f));
    hardEffect.SetDefaultTarget(kHardCounter - glm::vec2(130.0f, 0.0f));
}

// Leaves every part null, so the setters only store their text and LateUpdate finds no icon to
// scale.
HudCurrencyView::HudCurrencyView(engine::UiLayer* ui, UiGetCoinEffect& softEffect, UiGetCoinEffect& hardEffect)
    : HudCurrencyView(ui, softEffect, hardEffect, Parts{}) {}

HudCurrencyView* HudCurrencyView::Build(engine::Scene& scene, engine::UiLayer* ui, UiGetCoinEffect& softEffect,
                                        UiGetCoinEffect& hardEffect) {
    engine::RecordErrors errors;
    std::optional<UiLayout> layout = UiLayout::Load(scene, "hud_currency", {Schema()}, errors);
    // A layout that fails to load gives null and a logged error, so the caller has to check the
    // result.
    if (!layout) {
        engine::Log::Error("HUD: {}", errors.Joined());
        return nullptr;
    }
    const std::string v = "HudCurrencyView";
    Parts parts;
    parts.softText = layout->Get<engine::ui::Text>(v, "softText");
    parts.hardText = layout->Get<engine::ui::Text>(v, "hardText");
    parts.softIcon = layout->Get<engine::ui::Image>(v, "softIcon");
    parts.hardIcon = layout->Get<engine::ui::Image>(v, "hardIcon");
    return &layout->Root().AddComponent<HudCurrencyView>(ui, softEffect, hardEffect, parts);
}

void HudCurrencyView::SetSoftCurrencyAmount(std::int64_t amount) {
    _softText = std::to_string(amount);
    if (_parts.softText) _parts.softText->SetText(_softText);
}

void HudCurrencyView::SetHardCurrencyAmount(int amount) {
    _hardText = std::to_string(amount);
    if (_parts.hardText) _parts.hardText->SetText(_hardText);
}

void HudCurrencyView::PlaySoftCurrencyReward(int coins, int total, std::function<void(int)> perCoin,
                                             std::function<void()> end) {
    // The callbacks are moved away only in this branch, which returns, so the direct payment below
    // still has them.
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
    // The callback captures this object, so OnDisable has to remove it. It is added only with a UI
    // layer, which lets Draw use _ui unchecked.
    if (_ui && !Laid()) _draw = _ui->AddDrawCallback([this] { Draw(); });
}

void HudCurrencyView::OnDisable() {
    _draw.Remove();  // not drawn while disabled; OnEnable plugs it back in
}

// The icons follow their flights' pulse (set only when it changed: a set re-lays the tree).
void HudCurrencyView::LateUpdate() {
    auto pulse = [](engine::ui::Image* icon, const UiGetCoinEffect* effect) {
        if (!icon) return;
        // Without an effect the scale is 1, so an icon cannot stay stuck in the middle of a pulse.
        const glm::vec3 scale(effect ? effect->TargetScale() : 1.0f);
        engine::Transform& t = icon->GetTransform();
        if (t.LocalScale() != scale) t.SetLocalScale(scale);
    };
    pulse(_parts.softIcon, _soft.Get());
    pulse(_parts.hardIcon, _hard.Get());
}

void HudCurrencyView::Draw() const {
    if (!GetGameObject().ActiveInHierarchy()) return;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const UiReference ref = UiReference::ForDisplay({display.x, display.y});
    // This list is drawn behind all ImGui windows, so the counters never cover one.
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    ImFont* font = _ui->BoldFont();
    const float textSize = ref.Size(72.0f);
    // Draws one counter around its centre in reference units. For a centre at x = 500 the plate
    // runs from 300 to 700, the icon sits at 370 and the text is centred on 540.
    auto counter = [&](glm::vec2 centre, const std::string& text, bool gem, const UiGetCoinEffect* effect) {
        const glm::vec2 min = ref.ToWindow(centre - glm::vec2(200.0f, 52.0f));
        const glm::vec2 max = ref.ToWindow(centre + glm::vec2(200.0f, 52.0f));
        // The radius of 52 is half the plate's height of 104, which makes its ends fully round.
        list->AddRectFilled({min.x, min.y}, {max.x, max.y}, IM_COL32(20, 40, 20, 150), ref.Size(52.0f));
        const float pulse = effect ? effect->TargetScale() : 1.0f;
        const glm::vec2 icon = ref.ToWindow(centre - glm::vec2(130.0f, 0.0f));
        if (gem)
            DrawGemSprite(*list, {icon.x, icon.y}, ref.Size(46.0f) * pulse);
        else
            DrawCoinSprite(*list, {icon.x, icon.y}, ref.Size(46.0f) * pulse);
        // Measured without a width limit or wrapping. Half of this extent is subtracted below, so
        // the number stays centred as it gains digits.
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
