/*
 * Builds the progress HUD from its layout and drives the fill, the stars and a fading banner.
 * Schema names the elements, Build resolves those names into Parts and puts the view on the layout
 * root, and the constructor prepares the banner's canvas group. The setters then write straight to
 * the parts and skip null ones, while the banner runs on its own tween sequence.
 */
#include "ui/hud/HudLevelProgressView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serial/RecordErrors.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace game {

namespace {

// Reuses the block's canvas group or adds one, then makes it transparent so the banner stays
// unseen until its first Play. A null block gives null, which Play accepts.
engine::ui::CanvasGroup* GroupOn(engine::GameObject* block) {
    if (!block) return nullptr;
    auto* group = block->GetComponent<engine::ui::CanvasGroup>();
    if (!group) group = &block->AddComponent<engine::ui::CanvasGroup>();
    group->SetAlpha(0.0f);
    return group;
}

}  // namespace

UiNextLevelEffect::~UiNextLevelEffect() {
    if (_tween) _tween->Kill();
}

void UiNextLevelEffect::Play(bool isNextWorld) {
    if (_text) _text->SetText(isNextWorld ? nextWorldText : nextLevelText);
    if (!_block) return;
    // Stop a banner still running, or two sequences would write the same alpha.
    if (_tween) _tween->Kill();
    engine::ui::CanvasGroup* block = _block;
    block->SetAlpha(0.0f);
    auto show = engine::tween::DoValue(0.0f, 1.0f, showDuration, [block](float a) { block->SetAlpha(a); });
    auto hide = engine::tween::DoValue(1.0f, 0.0f, hideDuration, [block](float a) { block->SetAlpha(a); });
    _tween = engine::tween::MakeSequence();
    // By default 0.35 up, 1.6 held and 0.45 down, 2.4 in all.
    _tween->Append(show).AppendInterval(visibleDuration).Append(hide);
    _tween->SetEase(engine::tween::EEase::InSine);
}

bool UiNextLevelEffect::IsPlaying() const {
    return _tween && _tween->IsPlaying();
}

UiViewSchema HudLevelProgressView::Schema() {
    UiViewSchema schema{
        "HudLevelProgressView",
        {{"progress", EUiElement::Image}, {"nextLevelBlock", EUiElement::Node}, {"nextLevelText", EUiElement::Text}}};
    // Adds star0Active, star0Reward and so on up to star2Reward; Build must ask for the same
    // names.
    for (int i = 0; i < kStars; ++i) {
        schema.fields.push_back({fmt::format("star{}Active", i), EUiElement::Node});
        schema.fields.push_back({fmt::format("star{}Reward", i), EUiElement::Node});
    }
    return schema;
}

// _effect reads _parts because the parameter has been moved from, so _parts must stay declared
// before _effect.
HudLevelProgressView::HudLevelProgressView(Parts parts)
    : _parts(std::move(parts)), _effect(GroupOn(_parts.nextLevelBlock), _parts.nextLevelText) {}

HudLevelProgressView* HudLevelProgressView::Build(engine::Scene& scene) {
    engine::RecordErrors errors;
    std::optional<UiLayout> layout = UiLayout::Load(scene, "hud_progress", {Schema()}, errors);
    if (!layout) {
        engine::Log::Error("HUD: {}", errors.Joined());
        return nullptr;
    }
    const std::string v = "HudLevelProgressView";
    Parts parts;
    parts.progress = layout->Get<engine::ui::Image>(v, "progress");
    for (int i = 0; i < kStars; ++i)
        parts.stars.push_back(
            {layout->Node(v, fmt::format("star{}Active", i)), layout->Node(v, fmt::format("star{}Reward", i))});
    parts.nextLevelBlock = layout->Node(v, "nextLevelBlock");
    parts.nextLevelText = layout->Get<engine::ui::Text>(v, "nextLevelText");
    return &layout->Root().AddComponent<HudLevelProgressView>(std::move(parts));
}

void HudLevelProgressView::SetProgressRate(float value) {
    if (_parts.progress) _parts.progress->SetFillAmount(value);
}

void HudLevelProgressView::SetStarActive(int index) {
    // The controller passes on the level's star count unchecked, so an index past the last star is
    // ignored here.
    if (index < 0 || index >= static_cast<int>(_parts.stars.size())) return;
    const LevelProgressStar& star = _parts.stars[static_cast<size_t>(index)];
    if (star.ActiveStar) star.ActiveStar->SetActive(true);
    if (star.Reward) star.Reward->SetActive(false);
}

void HudLevelProgressView::ResetStars() {
    for (const LevelProgressStar& star : _parts.stars) {
        if (star.ActiveStar) star.ActiveStar->SetActive(false);
        if (star.Reward) star.Reward->SetActive(true);
    }
}

}  // namespace game
