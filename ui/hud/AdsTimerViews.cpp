/*
 * Turns a countdown in seconds into either a rounded-up number or a bar with a spinning arrow.
 * Build loads the layout, attaches a view to each look it finds, leaves both hidden and hands
 * their raw pointers to HudAdsTimerView, whose list callers search by type. Injection then
 * replaces the provisional bar length with the configured one. The arrow runs on its own enable
 * and disable hooks and takes no part in the values.
 */
#include "ui/hud/AdsTimerViews.h"

#include "core/config/AdsConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "engine/serial/RecordErrors.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>

namespace game {

// Rounding up keeps a positive remainder from reading 0: 4.2 shows as 5 and 0.3 as 1.
void AdsTimerDigitView::SetValue(float seconds) {
    if (_text) _text->SetText(std::to_string(static_cast<int>(std::ceil(seconds))));
}

// The bar gets the share of the window still left, so 2 seconds of 5 give 0.4. A window of zero or
// less gives an empty bar instead of a division by zero.
void AdsTimerVisualView::SetValue(float seconds) {
    if (_slider) _slider->SetValueWithoutNotify(_secondsToShow > 0.0f ? seconds / _secondsToShow : 0.0f);
}

void TimerArrow::OnEnable() {
    engine::Transform& t = GetGameObject().GetTransform();
    // Angles 360 and 0 are the same pose, so each loop restarts without a visible jump. The
    // callback holds a reference to the transform, so OnDisable has to kill the tween.
    auto spin = engine::tween::DoValue(360.0f, 0.0f, _fullRotationTime, [&t](float degrees) {
        t.SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
    });
    spin->SetEase(engine::tween::EEase::Linear).SetLoops(-1);
    _tween = spin;
}

void TimerArrow::OnDisable() {
    if (_tween) _tween->Kill();
    _tween.reset();
}

bool TimerArrow::IsTurning() const {
    return _tween && _tween->IsPlaying();
}

UiViewSchema HudAdsTimerView::Schema() {
    return {"HudAdsTimerView",
            {{"digit", EUiElement::Node},
             {"digitText", EUiElement::Text},
             {"visual", EUiElement::Node},
             {"visualBar", EUiElement::Slider},
             {"visualArrow", EUiElement::Node, true}}};
}

HudAdsTimerView* HudAdsTimerView::Build(engine::Scene& scene) {
    constexpr float secondsToShow = 5.0f;  // until the config is injected
    engine::RecordErrors errors;
    std::optional<UiLayout> layout = UiLayout::Load(scene, "hud_ads_timer", {Schema()}, errors);
    if (!layout) {
        engine::Log::Error("HUD: {}", errors.Joined());
        return nullptr;
    }
    const std::string v = "HudAdsTimerView";
    std::vector<AdsTimer> timers;
    if (engine::GameObject* digit = layout->Node(v, "digit")) {
        auto& view = digit->AddComponent<AdsTimerDigitView>(layout->Get<engine::ui::Text>(v, "digitText"));
        timers.push_back({EAdsTimer::Digit, &view});
        digit->SetActive(false);
    }
    if (engine::GameObject* visual = layout->Node(v, "visual")) {
        auto& view =
            visual->AddComponent<AdsTimerVisualView>(layout->Get<engine::ui::Slider>(v, "visualBar"), secondsToShow);
        timers.push_back({EAdsTimer::Visual, &view});
        if (engine::GameObject* arrow = layout->Node(v, "visualArrow")) arrow->AddComponent<TimerArrow>(1.0f);
        visual->SetActive(false);
    }
    return &layout->Root().AddComponent<HudAdsTimerView>(std::move(timers));
}

void HudAdsTimerView::Inject(engine::di::Resolver& resolver) {
    if (auto config = resolver.TryResolve<AdsConfig>()) SetSecondsToShow(config->SecondsToShowAdsTimer);
}

// The cast picks out the bar views; digits show the seconds directly and need no window length.
void HudAdsTimerView::SetSecondsToShow(float seconds) {
    for (const AdsTimer& t : _timers)
        if (auto* visual = dynamic_cast<AdsTimerVisualView*>(t.Timer)) visual->SetSecondsToShow(seconds);
}

}  // namespace game
