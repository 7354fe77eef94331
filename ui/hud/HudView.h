#pragma once
// The HUD root: the store, wallet, no-ad and settings buttons along the top, laid out by
// assets/ui/hud_root.json. Its canvas is the HUD's; the world map hides it, the developer HUD
// hides the whole interface with SetUiVisibility.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"
#include "ui/hud/IHudView.h"
#include "ui/widgets/UiLayout.h"

#include <memory>

namespace engine {
class Scene;
class GameObject;
namespace tween {
class Sequence;
}
namespace ui {
class Button;
}
}  // namespace engine

namespace game {

class UIJoystickVisibilitySetter;

class HudView final : public engine::Component, public IHudView {
public:
    using Interfaces = engine::di::Interfaces<IHudView>;

    static UiViewSchema Schema();

    struct Parts {
        engine::GameObject* root = nullptr;  // what SetActive switches
        engine::GameObject* effects = nullptr;
        engine::ui::Button* offerShopButton = nullptr;
        engine::ui::Button* hardCurrencyButton = nullptr;
        engine::ui::Button* softCurrencyButton = nullptr;
        engine::ui::Button* noAdOfferButton = nullptr;
        engine::GameObject* noAdOffer = nullptr;
        engine::ui::Button* settingsButton = nullptr;
    };

    // Designer values of the no-ad badge's pop-in.
    float noAdScaleSize = 1.2f;
    float noAdDuration = 0.4f;
    float noAdAriseDuration = 0.25f;
    int noAdRepeatCount = 2;

    explicit HudView(Parts parts);

    // Builds the layout "hud_root" into the scene; null (errors logged) when the layout is bad.
    static HudView* Build(engine::Scene& scene);

    void SetActive(bool state) override;
    void SetOfferShopButtonActive(bool state) override;
    void SetNoAdOfferButtonActive(bool state) override;
    void SetUiVisibility(bool state) override;
    engine::rx::Observable<engine::rx::Unit> OnOfferShopOpen() const override { return _offerShop.AsObservable(); }
    engine::rx::Observable<engine::rx::Unit> OnSettingsClick() const override { return _settings.AsObservable(); }

    const Parts& GetParts() const { return _parts; }
    bool UiDisabled() const { return _uiDisabled; }
    // The joystick's fader (optional): SetUiVisibility shows or hides the stick through it.
    void SetJoystick(UIJoystickVisibilitySetter* fader);
    UIJoystickVisibilitySetter* Joystick() const { return _fader.Get(); }
    // Or any other setter (tests).
    void SetJoystickVisibility(std::function<void(bool)> setter) { _joystick = std::move(setter); }

protected:
    void OnDestroy() override;

private:
    Parts _parts;
    bool _uiDisabled = false;
    engine::rx::Subject<engine::rx::Unit> _offerShop;
    engine::rx::Subject<engine::rx::Unit> _settings;
    engine::rx::CompositeDisposable _subscriptions;
    std::shared_ptr<engine::tween::Sequence> _noAdTween;
    std::function<void(bool)> _joystick;
    engine::Ref<UIJoystickVisibilitySetter> _fader;
};

}  // namespace game
