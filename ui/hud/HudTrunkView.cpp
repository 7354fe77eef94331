/*
 * Builds the trunk bar from its layout and shows what a controller passes in. Build resolves the
 * names in Schema into Parts and puts the view on the layout root; after that each setter touches
 * a single part and does nothing when it is null. The pulse for a full trunk is kept apart in
 * UiTextEffect, which guards itself against overlapping plays.
 */
#include "ui/hud/HudTrunkView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/serial/RecordErrors.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/hud/HudBoostView.h"

namespace game {

UiTextEffect::UiTextEffect(engine::Transform* target) : _target(target) {
    // The pulse returns to this scale, so the target must be at rest when the effect is made. The
    // rise goes to 1, so a rest scale of 0.9 swells to 1 and comes back.
    if (_target) _startScale = _target->LocalScale();
}

UiTextEffect::~UiTextEffect() {
    // The callbacks write to this object, so the sequence must stop before it goes.
    if (_tween) _tween->Kill();
}

void UiTextEffect::Play() {
    if (_playing || !_target) return;
    _playing = true;
    auto up = engine::tween::DoScale(*_target, glm::vec3(1.0f), duration * 0.5f);
    auto back = engine::tween::DoScale(*_target, _startScale, duration * 0.5f);
    _tween = engine::tween::MakeSequence();
    _tween->Append(up).Append(back);
    _tween->SetEase(secondEase);
    _tween->OnComplete([this] { _playing = false; });
    // Cleared on a kill too, or a stopped pulse would block every later one.
    _tween->OnKill([this] { _playing = false; });
}

UiViewSchema HudTrunkView::Schema() {
    return {"HudTrunkView",
            {{"trunk", EUiElement::Node},
             {"fill", EUiElement::Image},
             {"fillText", EUiElement::Text},
             {"fullEffectTarget", EUiElement::Node},
             {"commonTrunk", EUiElement::Node},
             {"infiniteTrunk", EUiElement::Node},
             {"infiniteHighlight", EUiElement::Image, true},
             {"infiniteHighlightParent", EUiElement::Node, true}}};
}

// Without a target the effect gets null and its Play does nothing.
HudTrunkView::HudTrunkView(Parts parts)
    : _parts(parts), _fullEffect(parts.fullEffectTarget ? &parts.fullEffectTarget->GetTransform() : nullptr) {}

HudTrunkView* HudTrunkView::Build(engine::Scene& scene) {
    engine::RecordErrors errors;
    std::optional<UiLayout> layout = UiLayout::Load(scene, "hud_trunk", {Schema()}, errors);
    if (!layout) {
        engine::Log::Error("HUD: {}", errors.Joined());
        return nullptr;
    }
    const std::string v = "HudTrunkView";
    Parts parts;
    parts.trunk = layout->Node(v, "trunk");
    parts.fill = layout->Get<engine::ui::Image>(v, "fill");
    parts.fillText = layout->Get<engine::ui::Text>(v, "fillText");
    parts.fullEffectTarget = layout->Node(v, "fullEffectTarget");
    parts.commonTrunk = layout->Node(v, "commonTrunk");
    parts.infiniteTrunk = layout->Node(v, "infiniteTrunk");
    // The endless look pulses and sweeps its highlight while it shows.
    engine::GameObject* highlight = layout->Node(v, "infiniteHighlight");
    engine::GameObject* highlightParent = layout->Node(v, "infiniteHighlightParent");
    // The two highlight nodes may be missing: then infiniteFx stays null and the endless look
    // shows without the effect.
    if (parts.infiniteTrunk && highlight && highlightParent)
        parts.infiniteFx = &parts.infiniteTrunk->AddComponent<UiBoostInfinityTruckFx>(
            *highlight->GetComponent<engine::ui::RectTransform>(),
            *highlightParent->GetComponent<engine::ui::RectTransform>(), UiBoostInfinityTruckFx::Settings{});
    return &layout->Root().AddComponent<HudTrunkView>(parts);
}

void HudTrunkView::SetTrunkActive(bool state) {
    if (_parts.trunk) _parts.trunk->SetActive(state);
}

void HudTrunkView::SetTrunkFillRate(float value) {
    if (_parts.fill) _parts.fill->SetFillAmount(value);
}

void HudTrunkView::SetTrunkFillText(std::string text) {
    if (_parts.fillText) _parts.fillText->SetText(std::move(text));
}

void HudTrunkView::SetTrunkInfiniteState(bool state) {
    if (_parts.infiniteTrunk) _parts.infiniteTrunk->SetActive(state);
}

void HudTrunkView::SetTrunkCommonState(bool state) {
    if (_parts.commonTrunk) _parts.commonTrunk->SetActive(state);
}

}  // namespace game
