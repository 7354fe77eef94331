/*
 * Supplies the canvas, placement and button helpers behind the privacy popup. A canvas is created
 * in constant-pixel-size mode and fitted straight away; the same fitting is exposed separately so
 * that a caller can repeat it when the screen changes. The placement helpers overwrite anchors,
 * pivot, size and position together, so nothing set on the rect earlier survives them.
 */
#include "ui/privacy/PrivacyUi.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiSystem.h"
#include "sdk/core/Quorlane.h"
#include "sdk/core/screen/ScreenUtility.h"

namespace game::privacy_ui {

engine::Scene* PersistentScene() {
    engine::GameObject* sdkObject = sdk::Quorlane::SdkObject();
    return sdkObject ? &sdkObject->GetScene() : nullptr;
}

engine::ui::Canvas& CreateConstantCanvas(engine::Scene& scene, const std::string& name, int sortingOrder) {
    engine::ui::Canvas& canvas = engine::ui::UiBuilder::CreateCanvas(scene, name, sortingOrder);
    canvas.SetScaleMode(engine::ui::Canvas::EScaleMode::ConstantPixelSize);
    FitConstantCanvas(canvas);
    return canvas;
}

// The scale must be set before FitToScreen. Without a UI system the size falls back to 540 x 960,
// whose shorter side gives 540 / 360 = 1.5 pixels per unit.
void FitConstantCanvas(engine::ui::Canvas& canvas) {
    auto utility = sdk::Quorlane::ServiceLocator().Resolve<sdk::ScreenUtility>();
    engine::ui::UiSystem* system = canvas.System();
    const glm::vec2 screen = system ? system->ScreenSize() : glm::vec2(540.0f, 960.0f);
    canvas.SetConstantScaleFactor(
        utility ? utility->GetScreenScale()
                : sdk::ScreenUtility::ScreenScaleFor(static_cast<int>(screen.x), static_cast<int>(screen.y)));
    canvas.FitToScreen(screen);
}

// The component's object must carry a RectTransform, because the lookup is dereferenced unchecked.
engine::ui::RectTransform& RectOf(const engine::Component& c) {
    return *c.GetGameObject().GetComponent<engine::ui::RectTransform>();
}

void PlaceTop(engine::ui::RectTransform& r, float y, float height, float inset) {
    r.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    r.SetPivot({0.5f, 1.0f});
    // With stretched anchors the size is relative to the parent: a 300 wide parent and an inset of
    // 16 give 300 - 32 = 268.
    r.SetSizeDelta({-2.0f * inset, height});
    r.SetAnchoredPosition({0.0f, -y});
}

void PlaceBottom(engine::ui::RectTransform& r, float y, float height, float from, float to, float inset) {
    r.SetAnchors({from, 0.0f}, {to, 0.0f});
    r.SetPivot({0.5f, 0.0f});
    // The inset is taken off the span between the fractions: 0.5 to 1 of a 300 wide parent with
    // inset 8 leaves 150 - 16 = 134, centred in that half.
    r.SetSizeDelta({-2.0f * inset, height});
    r.SetAnchoredPosition({0.0f, y});
}

engine::ui::Button& CreateLabelButton(engine::ui::RectTransform& parent, const std::string& name,
                                      const glm::vec4& colour, const std::string& label, float fontSize,
                                      const glm::vec4& labelColour, engine::ui::Text** labelOut) {
    // An empty label is created as a single space; callers that pass one set the wording later
    // through labelOut.
    engine::ui::Button& button =
        engine::ui::UiBuilder::CreateButton(parent, name, {100, 40}, colour, label.empty() ? " " : label);
    if (auto* text = button.GetGameObject().GetComponentInChildren<engine::ui::Text>()) {
        text->SetFontSize(fontSize);
        text->SetColor(labelColour);
        // Written only when a text child was found, so the caller's pointer should start as null.
        if (labelOut) *labelOut = text;
    }
    return button;
}

}  // namespace game::privacy_ui
