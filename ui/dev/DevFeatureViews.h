#pragma once
// The developer HUD's feature switches and frame-rate counter. A toggle per EFeature flips the
// run-wide switch (it is bound in the project context, so its state outlives scenes); the counter
// shows the frame rate averaged over the last 30 frames.

#include "core/config/EFeature.h"
#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "engine/rx/CompositeDisposable.h"
#include "ui/widgets/UiLayout.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::ui {
class Text;
class Toggle;
}  // namespace engine::ui

namespace game {

class Features;

class FeatureToggle final : public engine::Component, public engine::di::IInjectable {
public:
    FeatureToggle(EFeature feature, engine::ui::Toggle* toggle) : _feature(feature), _toggle(toggle) {}

    void Inject(engine::di::Resolver& resolver) override;
    void Construct(std::shared_ptr<Features> features) { _features = std::move(features); }

    EFeature Feature() const { return _feature; }

protected:
    // The toggle shows the switch without reporting it, then each flip sets the switch.
    void Start() override;
    void OnDestroy() override { _subscriptions.Dispose(); }

private:
    EFeature _feature;
    engine::ui::Toggle* _toggle;
    std::shared_ptr<Features> _features;
    engine::rx::CompositeDisposable _subscriptions;
};

class FpsCounter final : public engine::Component {
public:
    static constexpr size_t kSamples = 30;

    explicit FpsCounter(engine::ui::Text* text) : _text(text) { _samples.reserve(kSamples); }

    // One unscaled frame time: appended until 30 are held, then written over the oldest.
    void Sample(float frameTime);
    // 1 over the mean of the held frame times; 0 before the first sample.
    float Fps() const;
    // The frame rate rounded half to even.
    std::string FpsText() const;

protected:
    void Update() override;

private:
    engine::ui::Text* _text;
    std::vector<float> _samples;
    size_t _ringIndex = 0;
    std::string _shown;
};

// The HUD panel's switches and counter, bound from the developer HUD's layout.
struct DevFeaturesView {
    static UiViewSchema Schema();
    // Adds a FeatureToggle per switch and the counter to the layout's nodes.
    static void Attach(const UiLayout& layout);
    // The layout field of a feature's toggle ("hays", "waterPlane", ...); empty for None.
    static std::string FieldOf(EFeature feature);
};

}  // namespace game
