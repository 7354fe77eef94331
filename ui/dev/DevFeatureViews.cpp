/*
 * Connects the developer panel's toggles to shared feature switches and feeds its frame-rate
 * label. Schema and Attach walk the same enum table through FieldOf, so the fields asked for and
 * the fields bound stay in step. Attach adds the components to the layout's nodes; from there each
 * works alone.
 */
#include "ui/dev/DevFeatureViews.h"

#include "core/features/Features.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/di/Resolver.h"
#include "engine/text/rounding.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <numeric>

namespace game {

// TryResolve may yield nothing, in which case Start leaves the toggle unbound.
void FeatureToggle::Inject(engine::di::Resolver& resolver) {
    Construct(resolver.TryResolve<Features>());
}

void FeatureToggle::Start() {
    if (!_toggle || !_features) return;
    auto entry = _features->State.find(_feature);
    if (entry == _features->State.end() || !entry->second) return;
    // The callback holds its own share of the property, so the switch stays alive as long as the
    // subscription.
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> state = entry->second;
    _toggle->SetIsOnWithoutNotify(state->Value());
    _subscriptions.Add(_toggle->OnValueChanged().Subscribe([state](bool on) { state->SetValue(on); }));
}

void FpsCounter::Sample(float frameTime) {
    if (_samples.size() < kSamples) {
        _samples.push_back(frameTime);
        return;
    }
    // Once full, _ringIndex marks the oldest sample: the 31st overwrites slot 0, the 32nd slot 1.
    _samples[_ringIndex] = frameTime;
    _ringIndex = (_ringIndex + 1) % _samples.size();
}

float FpsCounter::Fps() const {
    if (_samples.empty()) return 0.0f;
    // Averaging times, not rates, weighs slow frames fully: 0.01 s and 0.03 s average 0.02 s,
    // giving 50, not 66.7.
    const float mean = std::accumulate(_samples.begin(), _samples.end(), 0.0f) / static_cast<float>(_samples.size());
    return mean > 0.0f ? 1.0f / mean : 0.0f;
}

std::string FpsCounter::FpsText() const {
    return std::to_string(engine::RoundToInt(Fps()));
}

void FpsCounter::Update() {
    // Sampling comes before the text check, so Fps works without a label.
    Sample(GetApplication().GetTime().UnscaledDeltaTime());
    if (!_text) return;
    std::string text = FpsText();
    // Only a changed number touches the text, so a steady rate costs no relayout.
    if (text == _shown) return;
    _shown = std::move(text);
    _text->SetText(_shown);
}

// These strings must match the layout's field names. A new feature needs a case here, or Schema
// and Attach both skip it.
std::string DevFeaturesView::FieldOf(EFeature feature) {
    switch (feature) {
        case EFeature::Hays:
            return "hays";
        case EFeature::WaterPlane:
            return "waterPlane";
        case EFeature::GrassRender:
            return "grassRender";
        case EFeature::GrassBend:
            return "grassBend";
        case EFeature::GrassParticles:
            return "grassParticles";
        case EFeature::GrassErase:
            return "grassErase";
        case EFeature::Hero:
            return "hero";
        case EFeature::None:
            break;
    }
    return {};
}

UiViewSchema DevFeaturesView::Schema() {
    UiViewSchema schema{"DevFeaturesView", {{"fps", EUiElement::Text}}};
    for (const auto& entry : engine::EnumNames<EFeature>::Entries)
        if (std::string field = FieldOf(entry.value); !field.empty())
            schema.fields.push_back({std::move(field), EUiElement::Toggle});
    return schema;
}

void DevFeaturesView::Attach(const UiLayout& layout) {
    for (const auto& entry : engine::EnumNames<EFeature>::Entries) {
        const std::string field = FieldOf(entry.value);
        if (field.empty()) continue;
        // A feature whose toggle is not found gets no component.
        if (auto* toggle = layout.Get<engine::ui::Toggle>("DevFeaturesView", field))
            toggle->GetGameObject().AddComponent<FeatureToggle>(entry.value, toggle);
    }
    if (auto* fps = layout.Get<engine::ui::Text>("DevFeaturesView", "fps"))
        fps->GetGameObject().AddComponent<FpsCounter>(fps);
}

}  // namespace game
