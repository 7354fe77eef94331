/*
 * Shows and hides the bonus button and keeps it pulsing while it is switched on. Build resolves
 * the layout parts and adds the component, the constructor hides the root, and injection supplies
 * the pulse settings. SetActive starts or stops the pulse on a real change of state; label and
 * ring updates go straight to their widgets. Parts may be null, and updates to a null one are
 * skipped.
 */
#include "ui/hud/HudBonusForUpgradeView.h"

#include "core/config/UiConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "engine/serial/RecordErrors.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

UiViewSchema HudBonusForUpgradeView::Schema() {
    return {"HudBonusForUpgradeView",
            {{"root", EUiElement::Node},
             {"button", EUiElement::Button},
             {"reward", EUiElement::Text},
             {"timer", EUiElement::Image}}};
}

HudBonusForUpgradeView::HudBonusForUpgradeView(Parts parts) : _parts(parts) {
    if (_parts.root) _parts.root->SetActive(false);
}

void HudBonusForUpgradeView::Inject(engine::di::Resolver& resolver) {
    if (auto config = resolver.TryResolve<UiConfig>()) Configure(*config);
}

// The values are only stored here; StartPulse reads them, so a pulse already running keeps its old
// sizes.
void HudBonusForUpgradeView::Configure(const UiConfig& config) {
    _duration = config.BonusForUpgradeAnimationDuration;
    _defaultSize = config.BonusForUpgradeAnimationDefaultSize;
    _increaseSize = config.BonusForUpgradeAnimationIncreaseSize;
}

HudBonusForUpgradeView* HudBonusForUpgradeView::Build(engine::Scene& scene) {
    engine::RecordErrors errors;
    std::optional<UiLayout> layout = UiLayout::Load(scene, "hud_bonus", {Schema()}, errors);
    if (!layout) {
        engine::Log::Error("HUD: {}", errors.Joined());
        return nullptr;
    }
    const std::string v = "HudBonusForUpgradeView";
    Parts parts;
    parts.root = layout->Node(v, "root");
    parts.button = layout->Get<engine::ui::Button>(v, "button");
    parts.reward = layout->Get<engine::ui::Text>(v, "reward");
    parts.timer = layout->Get<engine::ui::Image>(v, "timer");
    return &layout->Root().AddComponent<HudBonusForUpgradeView>(parts);
}

engine::rx::Observable<engine::rx::Unit> HudBonusForUpgradeView::OnClick() const {
    // Without a button the caller still gets a stream object, a default-constructed one.
    return _parts.button ? _parts.button->OnClick() : engine::rx::Observable<engine::rx::Unit>{};
}

void HudBonusForUpgradeView::SetActive(bool state) {
    if (!_parts.root) return;
    // Read before the switch, because afterwards it would equal `state`. A repeated
    // SetActive(true) thus leaves the running pulse alone.
    const bool was = _parts.root->ActiveSelf();
    _parts.root->SetActive(state);
    if (state && !was) StartPulse();
    if (!state && was) StopPulse();
}

void HudBonusForUpgradeView::StartPulse() {
    StopPulse();
    engine::Transform& t = _parts.root->GetTransform();
    // The tween is given only its end size, so the start size is set first. With the default
    // fields the root swings from 0.8 to 0.9 and back, each way taking _duration.
    t.SetLocalScale(glm::vec3(_defaultSize));
    auto pulse = engine::tween::DoScale(t, glm::vec3(_increaseSize), _duration);
    pulse->SetEase(engine::tween::EEase::InOutSine).SetLoops(-1, engine::tween::ELoopType::Yoyo).SetAutoKill(false);
    _pulse = pulse;
}

void HudBonusForUpgradeView::StopPulse() {
    if (!_pulse) return;
    // Rewinding before the kill puts the root back at its starting scale instead of leaving it
    // mid-pulse.
    _pulse->RewindToStart();
    _pulse->Kill();
    _pulse.reset();
}

bool HudBonusForUpgradeView::IsPulsing() const {
    return _pulse && _pulse->IsPlaying();
}

void HudBonusForUpgradeView::SetReward(std::string label) {
    if (_parts.reward) _parts.reward->SetText(std::move(label));
}

void HudBonusForUpgradeView::SetTimerFill(float value) {
    if (_parts.timer) _parts.timer->SetFillAmount(value);
}

}  // namespace game
