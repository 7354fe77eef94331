/*
 * Builds the reward popup in code and passes its button presses on as events. Build creates the
 * canvas, the dim, the panel and the controls, keeps in Parts the ones needed later, and returns
 * the view with its object switched off. After that the setters update the texts, the bar and the
 * ad button, while presses and deactivation go out through OnAdsClick, OnClose and OnDisabled.
 * Closing is left to the listener: a press of Take does not hide the popup by itself.
 */
#include "ui/hud/TripleGemsPopupView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiBuilder.h"
#include "ui/widgets/NetButtonBase.h"
#include "ui/widgets/UiSprites.h"

#include <string>

namespace game {

namespace {

const glm::vec4 kPanel{0.16f, 0.42f, 0.2f, 0.96f};
const glm::vec4 kTake{0.98f, 0.74f, 0.16f, 1.0f};
const glm::vec4 kAd{0.2f, 0.62f, 0.95f, 1.0f};
const glm::vec4 kCream{1.0f, 0.98f, 0.88f, 1.0f};

// The component's object must carry a RectTransform, as the result is dereferenced without a
// check.
engine::ui::RectTransform& RectOf(const engine::Component& c) {
    return *c.GetGameObject().GetComponent<engine::ui::RectTransform>();
}

}  // namespace

TripleGemsPopupView::TripleGemsPopupView(Parts parts) : _parts(parts) {}

TripleGemsPopupView& TripleGemsPopupView::Build(engine::Scene& scene) {
    using engine::ui::UiBuilder;
    engine::ui::Canvas& canvas = UiBuilder::CreateCanvas(scene, "TripleGemsPopup", engine::ui::Canvas::kPopupsOrder);
    canvas.SetScaleMode(engine::ui::Canvas::EScaleMode::FitInside);
    engine::ui::RectTransform& root = canvas.Rect();

    // A dim over the game that takes the touches meant for what lies under the popup.
    engine::ui::Image& dim = UiBuilder::CreateImage(root, "Dim", {0.0f, 0.0f, 0.0f, 0.45f}, {1080, 1920});
    // Anchors at opposite corners with a zero size delta stretch the dim over the whole canvas, so
    // the size given at creation no longer matters.
    RectOf(dim).SetAnchors({0, 0}, {1, 1});
    RectOf(dim).SetSizeDelta({0, 0});

    engine::ui::Image& panel = UiBuilder::CreateImage(root, "Panel", kPanel, {900, 900});
    UiSprites::Apply(panel, "panel");
    engine::ui::RectTransform& p = RectOf(panel);
    engine::ui::Text& title = UiBuilder::CreateText(p, "Title", "Island mowed!", 72.0f, {820, 120});
    RectOf(title).SetAnchoredPosition({0, 320});
    title.SetColor(kCream);
    title.SetBold(true);

    Parts parts;
    // The gems on offer: the gem, then "x5".
    engine::ui::Image& gem = UiBuilder::CreateImage(p, "RewardGem", glm::vec4(1.0f), {120, 120});
    RectOf(gem).SetAnchoredPosition({-110, 150});
    gem.SetRaycastTarget(false);
    UiSprites::Apply(gem, "gem");
    parts.reward = &UiBuilder::CreateText(p, "Reward", "x0", 96.0f, {260, 130});
    RectOf(*parts.reward).SetAnchoredPosition({70, 150});
    parts.reward->SetColor(kCream);
    parts.reward->SetBold(true);

    engine::ui::Button& ad = UiBuilder::CreateButton(p, "AdButton", {700, 150}, kAd);
    if (auto* back = ad.GetGameObject().GetComponent<engine::ui::Image>()) back->SetCornerRadius(44.0f);
    // With centred pivots this button spans 35 down to -115 and Take below it spans -165 to -295,
    // which leaves a gap of 50 between them.
    RectOf(ad).SetAnchoredPosition({0, -40});
    engine::ui::Image& adGem = UiBuilder::CreateImage(RectOf(ad), "TripleGem", glm::vec4(1.0f), {88, 88});
    RectOf(adGem).SetAnchoredPosition({-90, 0});
    adGem.SetRaycastTarget(false);
    UiSprites::Apply(adGem, "gem");
    parts.tripleReward = &UiBuilder::CreateText(RectOf(ad), "TripleReward", "x0", 64.0f, {220, 130});
    RectOf(*parts.tripleReward).SetAnchoredPosition({60, 0});
    parts.tripleReward->SetBold(true);
    // The veil repeats the button's size and corner radius so that it covers it exactly. It takes
    // no touches, so it only gives the disabled look and does not itself block presses.
    engine::ui::Image& veil = UiBuilder::CreateImage(RectOf(ad), "DisableVeil", {0.1f, 0.1f, 0.1f, 0.55f}, {700, 150});
    veil.SetCornerRadius(44.0f);
    veil.SetRaycastTarget(false);
    engine::ui::Image& spinner = UiBuilder::CreateImage(RectOf(ad), "Preloader", kCream, {64, 64});
    UiSprites::Apply(spinner, "spinner");
    RectOf(spinner).SetAnchoredPosition({290, 0});
    spinner.SetRaycastTarget(false);

    engine::ui::Button& close = UiBuilder::CreateButton(p, "CloseButton", {500, 130}, kTake, "Take");
    if (auto* back = close.GetGameObject().GetComponent<engine::ui::Image>()) back->SetCornerRadius(40.0f);
    RectOf(close).SetAnchoredPosition({0, -230});
    if (auto* text = close.GetGameObject().GetComponentInChildren<engine::ui::Text>()) {
        text->SetFontSize(64.0f);
        text->SetBold(true);
    }
    parts.closeButton = &close;

    parts.closeSlider = &UiBuilder::CreateSlider(p, "CloseSlider", {760, 36});
    RectOf(*parts.closeSlider).SetAnchoredPosition({0, -370});
    parts.closeSlider->SetInteractable(false);

    // The veil and the spinner have to exist by now, since AdsButton is given their objects.
    parts.adButton = &ad.GetGameObject().AddComponent<AdsButton>(ad, &veil.GetGameObject(), &spinner.GetGameObject());
    TripleGemsPopupView& view = canvas.GetGameObject().AddComponent<TripleGemsPopupView>(parts);
    canvas.GetGameObject().SetActive(false);
    return view;
}

engine::rx::Observable<engine::rx::Unit> TripleGemsPopupView::OnAdsClick() const {
    return _parts.adButton ? _parts.adButton->OnClick() : engine::rx::Observable<engine::rx::Unit>{};
}

void TripleGemsPopupView::Start() {
    // Connected here rather than in OnEnable: the subscriptions are disposed only in OnDestroy, so
    // one added at each showing would pile up and a single press would execute _onClose several
    // times.
    if (_parts.closeButton)
        _parts.closeButton->OnClick().Subscribe([this] { _onClose.Execute(); }).AddTo(_subscriptions);
}

void TripleGemsPopupView::OnEnable() {
    // The ad button's state is processed again at each activation, as it may be out of date after
    // a hidden spell.
    if (_parts.adButton) _parts.adButton->ProcessButtonState();
}

void TripleGemsPopupView::OnDisable() {
    // Reports the deactivation itself, so it also covers a popup hidden without a press of Take.
    _onDisabled.Execute();
}

void TripleGemsPopupView::SetActive(bool active) {
    GetGameObject().SetActive(active);
}

void TripleGemsPopupView::SetCloseProgress(float value) {
    // Moves the bar without raising the slider's change event.
    if (_parts.closeSlider) _parts.closeSlider->SetValueWithoutNotify(value);
}

void TripleGemsPopupView::SetReward(int amount) {
    if (_parts.reward) _parts.reward->SetText("x" + std::to_string(amount));
}

void TripleGemsPopupView::SetTripleReward(int amount) {
    // The amount is shown as given, so the caller does the multiplying: 15 gives "x15".
    if (_parts.tripleReward) _parts.tripleReward->SetText("x" + std::to_string(amount));
}

void TripleGemsPopupView::SetAdButtonActive(bool available) {
    if (_parts.adButton) _parts.adButton->SetAdAvailability(available);
}

}  // namespace game
