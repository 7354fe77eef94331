/*
 * Shows and animates the next-level and reset buttons and passes their clicks on as observables.
 * Build loads the layout and puts the view on its root; the constructor hooks the buttons and
 * hides its parts until a caller turns them on. The next-level button runs a chain of two tweens,
 * a pop-in that starts an endless pulse, and the notice has its own looping shake. The view keeps
 * a handle to each so that it can stop them.
 */
#include "ui/hud/HudLevelView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/serial/RecordErrors.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

namespace game {

UiViewSchema HudLevelView::Schema() {
    return {"HudLevelView",
            {{"nextLevelButton", EUiElement::Button},
             {"resetButton", EUiElement::Button},
             {"resetNotification", EUiElement::Node}}};
}

HudLevelView::HudLevelView(Parts parts) : _parts(parts) {
    if (_parts.nextLevelButton) {
        _parts.nextLevelButton->OnClick().Subscribe([this] { _nextLevel.OnNext({}); }).AddTo(_subscriptions);
        _parts.nextLevelButton->GetGameObject().SetActive(false);
    }
    if (_parts.resetButton) {
        _parts.resetButton->OnClick().Subscribe([this] { _reset.OnNext({}); }).AddTo(_subscriptions);
        _parts.resetButton->GetGameObject().SetActive(false);
    }
    if (_parts.resetNotification) {
        // Taken before any shake has moved the node; each later state change puts it back here.
        _notificationHome = _parts.resetNotification->GetTransform().LocalPosition();
        _parts.resetNotification->SetActive(false);
    }
}

HudLevelView* HudLevelView::Build(engine::Scene& scene) {
    engine::RecordErrors errors;
    std::optional<UiLayout> layout = UiLayout::Load(scene, "hud_level", {Schema()}, errors);
    if (!layout) {
        engine::Log::Error("HUD: {}", errors.Joined());
        return nullptr;
    }
    Parts parts;
    parts.nextLevelButton = layout->Get<engine::ui::Button>("HudLevelView", "nextLevelButton");
    parts.resetButton = layout->Get<engine::ui::Button>("HudLevelView", "resetButton");
    parts.resetNotification = layout->Node("HudLevelView", "resetNotification");
    return &layout->Root().AddComponent<HudLevelView>(parts);
}

void HudLevelView::SetActive_NextLevelButton(bool state) {
    if (!_parts.nextLevelButton) return;
    engine::GameObject& button = _parts.nextLevelButton->GetGameObject();
    button.SetActive(state);
    if (!state) return;
    if (_returnTween && _returnTween->IsActive()) _returnTween->RewindToStart();
    // A pop-in still running would fight the new one over the scale.
    if (_ariseTween) _ariseTween->Kill();
    engine::Transform& t = button.GetTransform();
    t.SetLocalScale(glm::vec3(0.0f));
    using engine::tween::EEase;
    auto arise = engine::tween::DoScale(t, glm::vec3(nextLevelScaleSize), nextLevelAriseDuration);
    arise->SetEase(EEase::InOutSine);
    _ariseTween = arise;
    // The pulse waits for the pop-in: by default the scale goes from 0 to 1.12 in 0.3, then swings
    // between 1.12 and 1 with 0.6 each way. The callback uses this, so the pop-in must be killed
    // before the view goes.
    arise->OnComplete([this, &t] {
        auto pulse = engine::tween::DoScale(t, glm::vec3(1.0f), nextLevelDuration);
        pulse->SetEase(EEase::InOutSine).SetLoops(-1, engine::tween::ELoopType::Yoyo);
        _returnTween = pulse;
    });
}

void HudLevelView::SetActive_ResetButton(bool state) {
    if (_parts.resetButton) _parts.resetButton->GetGameObject().SetActive(state);
    // Hiding the button takes the notice with it; showing it leaves the notice as it was.
    if (!state) SetResetNotificationActive(false);
}

void HudLevelView::SetResetNotificationActive(bool state) {
    if (_notificationTween) {
        _notificationTween->Kill();
        _notificationTween.reset();
    }
    if (!_parts.resetNotification) return;
    engine::Transform& t = _parts.resetNotification->GetTransform();
    // Back to rest after the kill, so a new shake does not start from the last one's offset.
    t.SetLocalPosition(_notificationHome);
    _parts.resetNotification->SetActive(state);
    if (!state) return;
    auto shake = engine::tween::DoShakePosition(t, notificationDuration, {0.0f, notificationForce, 0.0f},
                                                notificationVibrato, 1.0f);
    shake->SetLoops(-1);
    _notificationTween = shake;
}

bool HudLevelView::NotificationShaking() const {
    return _notificationTween && _notificationTween->IsActive();
}

void HudLevelView::KillTweens() {
    for (auto* tween : {&_ariseTween, &_returnTween, &_notificationTween})
        if (*tween) {
            (*tween)->Kill();
            tween->reset();
        }
}

// Stops the button's tweens only; the notice's shake is kept until its state changes or the view
// is destroyed.
void HudLevelView::OnDisable() {
    for (auto* tween : {&_ariseTween, &_returnTween})
        if (*tween) {
            (*tween)->Kill();
            tween->reset();
        }
}

void HudLevelView::OnDestroy() {
    KillTweens();
    // The click handlers capture this, so they are dropped along with the view.
    _subscriptions.Dispose();
}

}  // namespace game
