#pragma once
// The third-star popup on the popups canvas: the gems on offer, "Take" and the rewarded-ad
// button for the multiplied amount, and a bar that runs down to the popup's auto-close.
// It starts inactive; the currency controller opens and closes it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveCommand.h"
#include "ui/hud/ITripleGemsPopupView.h"

namespace engine {
class Scene;
namespace ui {
class Button;
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class AdsButton;

class TripleGemsPopupView final : public engine::Component, public ITripleGemsPopupView {
public:
    using Interfaces = engine::di::Interfaces<ITripleGemsPopupView>;

    struct Parts {
        engine::ui::Button* closeButton = nullptr;
        AdsButton* adButton = nullptr;
        engine::ui::Slider* closeSlider = nullptr;
        engine::ui::Text* reward = nullptr;
        engine::ui::Text* tripleReward = nullptr;
    };

    explicit TripleGemsPopupView(Parts parts);

    // The popup's canvas and its parts under a new root object, inactive.
    static TripleGemsPopupView& Build(engine::Scene& scene);

    engine::rx::Observable<engine::rx::Unit> OnAdsClick() const override;
    engine::rx::Observable<engine::rx::Unit> OnClose() const override { return _onClose; }
    engine::rx::Observable<engine::rx::Unit> OnDisabled() const override { return _onDisabled; }
    void SetActive(bool active) override;
    void SetCloseProgress(float value) override;
    void SetReward(int amount) override;
    void SetTripleReward(int amount) override;
    void SetAdButtonActive(bool available) override;

    const Parts& GetParts() const { return _parts; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { _subscriptions.Dispose(); }

private:
    Parts _parts;
    engine::rx::ReactiveCommand<engine::rx::Unit> _onClose;
    engine::rx::ReactiveCommand<engine::rx::Unit> _onDisabled;
    engine::rx::CompositeDisposable _subscriptions;
};

}  // namespace game
