/*
 * Turns HUD button presses into two event streams and switches parts of the HUD on and off. Build
 * loads the layout that Schema describes, gathers the named elements into Parts and adds the
 * component, whose constructor connects the buttons. Root visibility goes through SetActive, which
 * combines the request with the _uiDisabled flag kept by SetUiVisibility. OnDestroy ends the
 * button subscriptions and the badge's tween.
 */
#include "ui/hud/HudView.h"

#include "ui/widgets/UIJoystickVisibilitySetter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/serial/RecordErrors.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

namespace game {

UiViewSchema HudView::Schema() {
    return {"HudView",
            {{"root", EUiElement::Node},
             {"effects", EUiElement::Node, true},
             {"offerShopButton", EUiElement::Button},
             {"hardCurrencyButton", EUiElement::Button},
             {"softCurrencyButton", EUiElement::Button},
             {"noAdOffer", EUiElement::Node},
             {"noAdOfferButton", EUiElement::Button},
             {"settingsButton", EUiElement::Button}}};
}

HudView::HudView(Parts parts) : _parts(parts) {
    // Wired at once, so a press in the first frame is heard.
    for (engine::ui::Button* b :
         {_parts.offerShopButton, _parts.hardCurrencyButton, _parts.softCurrencyButton, _parts.noAdOfferButton})
        if (b) b->OnClick().Subscribe([this] { _offerShop.OnNext(engine::rx::Unit{}); }).AddTo(_subscriptions);
    if (_parts.settingsButton)
        _parts.settingsButton->OnClick()
            .Subscribe([this] { _settings.OnNext(engine::rx::Unit{}); })
            .AddTo(_subscriptions);
    if (_parts.noAdOffer) _parts.noAdOffer->SetActive(false);
}

HudView* HudView::Build(engine::Scene& scene) {
    engine::RecordErrors errors;
    std::optional<UiLayout> layout = UiLayout::Load(scene, "hud_root", {Schema()}, errors);
    if (!layout) {
        engine::Log::Error("HUD: {}", errors.Joined());
        return nullptr;
    }
    // Each lookup pairs this view name with an element name, so both must match the strings in
    // Schema.
    const std::string v = "HudView";
    Parts parts;
    parts.root = layout->Node(v, "root");
    parts.effects = layout->Node(v, "effects");
    parts.offerShopButton = layout->Get<engine::ui::Button>(v, "offerShopButton");
    parts.hardCurrencyButton = layout->Get<engine::ui::Button>(v, "hardCurrencyButton");
    parts.softCurrencyButton = layout->Get<engine::ui::Button>(v, "softCurrencyButton");
    parts.noAdOffer = layout->Node(v, "noAdOffer");
    parts.noAdOfferButton = layout->Get<engine::ui::Button>(v, "noAdOfferButton");
    parts.settingsButton = layout->Get<engine::ui::Button>(v, "settingsButton");
    return &layout->Root().AddComponent<HudView>(parts);
}

void HudView::SetActive(bool state) {
    // A request to show while the interface is disabled has no effect and is not remembered.
    if (_parts.root) _parts.root->SetActive(state && !_uiDisabled);
}

void HudView::SetOfferShopButtonActive(bool state) {
    if (_parts.offerShopButton) _parts.offerShopButton->GetGameObject().SetActive(state);
}

void HudView::SetNoAdOfferButtonActive(bool state) {
    if (!_parts.noAdOffer) return;
    _parts.noAdOffer->SetActive(state);
    if (!state || !_parts.noAdOfferButton) return;
    engine::Transform& t = _parts.noAdOfferButton->GetGameObject().GetTransform();
    // An earlier run must stop first, or two sequences would drive the same scale.
    if (_noAdTween) _noAdTween->Kill();
    t.SetLocalScale(glm::vec3(0.0f));
    using engine::tween::EEase;
    auto up = engine::tween::DoScale(t, glm::vec3(noAdScaleSize), noAdAriseDuration);
    up->SetEase(EEase::InOutSine);
    auto pulse = engine::tween::DoScale(t, glm::vec3(1.0f), noAdDuration);
    // Each yoyo loop is one leg between noAdScaleSize and 1, so doubling the count keeps it even
    // and ends the pulse at the size where the shrink starts. With a count of 2 the legs end at 1,
    // 1.2, 1 and 1.2, and the whole sequence takes 0.25 + 4 * 0.4 + 0.25 = 2.1 seconds.
    pulse->SetEase(EEase::InOutSine).SetLoops(noAdRepeatCount * 2, engine::tween::ELoopType::Yoyo);
    auto down = engine::tween::DoScale(t, glm::vec3(0.0f), noAdAriseDuration);
    down->SetEase(EEase::InOutSine);
    _noAdTween = engine::tween::MakeSequence();
    _noAdTween->Append(up).Append(pulse).Append(down);
}

void HudView::SetUiVisibility(bool state) {
    // The flag must change before SetActive reads it: when showing after a hide, the old value
    // would give true && !true and leave the root off.
    _uiDisabled = !state;
    SetActive(state);
    if (_joystick) _joystick(state);
    if (state && _parts.effects) _parts.effects->SetActive(true);
}

void HudView::SetJoystick(UIJoystickVisibilitySetter* fader) {
    _fader = fader;
    // The callback asks the Ref for the fader at each call and does nothing when Get returns null.
    engine::Ref<UIJoystickVisibilitySetter> ref(fader);
    if (fader)
        _joystick = [ref](bool visible) {
            if (auto* f = ref.Get()) f->SetVisibilityState(visible);
        };
    else
        _joystick = nullptr;
}

void HudView::OnDestroy() {
    // The button callbacks capture this, so they must not outlive the component.
    _subscriptions.Dispose();
    if (_noAdTween) _noAdTween->Kill();
}

}  // namespace game
