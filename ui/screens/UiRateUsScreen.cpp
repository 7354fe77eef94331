/*
 * Shows a row of stars and a "later" button, and turns a star press into a number. Build loads the
 * layout against Schema and collects the stars in order, so a star's place in the list gives its
 * rating. The clicks are subscribed in OnEnable and dropped in OnDisable, so reopening the popup
 * does not subscribe them twice.
 */
#include "ui/screens/UiRateUsScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serial/RecordErrors.h"
#include "engine/ui/Button.h"

#include <fmt/format.h>

namespace game {

// The star names run from star1 to star5, and Build asks for the same ones.
UiViewSchema UiRateUsScreen::Schema() {
    UiViewSchema schema{"UiRateUsScreen", {{"later", EUiElement::Button}}};
    for (int i = 1; i <= kStars; ++i) schema.fields.push_back({fmt::format("star{}", i), EUiElement::Button});
    return schema;
}

UiRateUsScreen::UiRateUsScreen(Parts parts) : _parts(std::move(parts)) {
    Configure(EScreen::RateUs, false);
}

UiRateUsScreen* UiRateUsScreen::Build(engine::Scene& scene) {
    engine::RecordErrors errors;
    std::optional<UiLayout> layout = UiLayout::Load(scene, "rate_us", {Schema()}, errors);
    if (!layout) {
        engine::Log::Error("Screens: {}", errors.Joined());
        return nullptr;
    }
    Parts parts;
    for (int i = 1; i <= kStars; ++i)
        parts.stars.push_back(layout->Get<engine::ui::Button>("UiRateUsScreen", fmt::format("star{}", i)));
    parts.later = layout->Get<engine::ui::Button>("UiRateUsScreen", "later");
    auto& screen = layout->Root().AddComponent<UiRateUsScreen>(std::move(parts));
    layout->Root().SetActive(false);
    return &screen;
}

void UiRateUsScreen::OnEnable() {
    UiScreen::OnEnable();
    // A null star is skipped without shifting the rest, so index 3 still rates 4.
    for (size_t i = 0; i < _parts.stars.size(); ++i)
        if (engine::ui::Button* star = _parts.stars[i])
            star->OnClick()
                .Subscribe([this, i] {
                    // The rating goes out before the popup hides, so its subscribers run ahead of
                    // those of OnClose.
                    _rated.OnNext(static_cast<int>(i) + 1);
                    GetGameObject().SetActive(false);
                })
                .AddTo(_listening);
    if (_parts.later) _parts.later->OnClick().Subscribe([this] { GetGameObject().SetActive(false); }).AddTo(_listening);
}

void UiRateUsScreen::OnDisable() {
    UiScreen::OnDisable();
    _listening.Clear();
}

}  // namespace game
