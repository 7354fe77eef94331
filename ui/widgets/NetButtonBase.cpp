/*
 * Keeps a button, its veil and a spinning preloader in step with the active, connected and waiting
 * states. The state setters store their value and run ProcessButtonState, which refreshes the
 * button and decides whether the preloader shows; Update then turns it in steps. A change of
 * _isBlocked refreshes only the button and veil.
 */
#include "ui/widgets/NetButtonBase.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

namespace game {

NetButtonBase::NetButtonBase(engine::ui::Button& button, engine::GameObject* veil, engine::GameObject* preloader)
    : _button(&button), _veil(veil), _preloader(preloader) {}

void NetButtonBase::Start() {
    if (engine::ui::Button* b = _button.Get())
        b->OnClick().Subscribe([this] { _onClick.Execute(); }).AddTo(_subscriptions);
    _isBlocked.Subscribe([this] { Refresh(); }).AddTo(_subscriptions);
}

// The spin does not start while the object is inactive in the hierarchy, so the stored state is
// applied again on enabling.
void NetButtonBase::OnEnable() {
    ProcessButtonState();
}

void NetButtonBase::Refresh() {
    const bool usable = IsUsable();
    if (engine::ui::Button* b = _button.Get()) b->SetInteractable(usable);
    if (engine::GameObject* v = _veil.Get()) v->SetActive(!usable);
}

void NetButtonBase::ProcessButtonState() {
    Refresh();
    SetPreloaderActive((_active && !_connected) || _waiting);
}

void NetButtonBase::SetActiveState(bool active) {
    _active = active;
    _waiting = false;
    ProcessButtonState();
}

void NetButtonBase::SetConnectedState(bool connected) {
    _connected = connected;
    ProcessButtonState();
}

void AdsButton::SetAdAvailability(bool available) {
    // Has to come before SetWaiting, because SetActiveState clears _waiting.
    SetActiveState(available);
    // An offer without its ad keeps spinning through later state changes (the screen opening,
    // a loading push), not only until the next one.
    SetWaiting(!available);
    SetPreloaderActive(!available);
}

void NetButtonBase::SetPreloaderActive(bool on) {
    engine::GameObject* preloader = _preloader.Get();
    if (preloader) preloader->SetActive(on);
    // Cleared before the checks, so each early return leaves the spin stopped.
    _spinning = false;
    if (!on || !preloader || !GetGameObject().ActiveInHierarchy() || !preloader->ActiveSelf()) return;
    // The first turn at once, then one every step.
    _spinning = true;
    _spinClock = 0.0f;
    engine::Transform& t = preloader->GetTransform();
    t.SetLocalEulerAngles(t.LocalEulerAngles() + glm::vec3(0.0f, 0.0f, kPreloaderDegrees));
}

void NetButtonBase::Update() {
    if (!_spinning) return;
    engine::GameObject* preloader = _preloader.Get();
    if (!preloader) return;
    _spinClock += GetApplication().GetTime().DeltaTime();
    // Catches up after a long frame: with 2.5 steps on the clock it turns twice and carries half a
    // step over.
    while (_spinClock >= kPreloaderStep) {
        _spinClock -= kPreloaderStep;
        engine::Transform& t = preloader->GetTransform();
        t.SetLocalEulerAngles(t.LocalEulerAngles() + glm::vec3(0.0f, 0.0f, kPreloaderDegrees));
    }
}

bool NetButtonBase::IsPreloaderShown() const {
    const engine::GameObject* p = _preloader.Get();
    return p && p->ActiveSelf();
}

bool NetButtonBase::IsVeilShown() const {
    const engine::GameObject* v = _veil.Get();
    return v && v->ActiveSelf();
}

bool NetButtonBase::IsInteractable() const {
    const engine::ui::Button* b = _button.Get();
    return b && b->Interactable();
}

}  // namespace game
