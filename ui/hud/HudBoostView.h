#pragma once
// The HUD's boost column on the left under the wallets: the items' container, one item per boost
// (made from the item template), and the "Recharged!" effect played when a boost is re-applied.
// UiRechargedEffect and UiBoostInfinityTruckFx are the two effects of the column and the trunk bar.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/ui/RectTransform.h"
#include "ui/hud/IHudBoostView.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Scene;
class Transform;
namespace tween {
class Tween;
}
namespace ui {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class AdsButton;

class UiRechargedEffect final : public engine::Component {
public:
    struct Settings {
        float showDuration = 0.25f;
        float visibleDuration = 0.6f;
        float hideDuration = 0.35f;
    };
    UiRechargedEffect(engine::ui::CanvasGroup& group, engine::ui::RectTransform& text, Settings settings);

    void Play();
    bool IsPlaying() const;

protected:
    void OnDestroy() override;

private:
    engine::Ref<engine::ui::CanvasGroup> _group;
    engine::Ref<engine::ui::RectTransform> _text;
    Settings _settings;
    std::shared_ptr<engine::tween::Tween> _sequence;
};

// On the trunk bar's endless object: while active it pulses its scale and sweeps a highlight up
// across its parent, without end; inactive, the highlight is back at its start.
class UiBoostInfinityTruckFx final : public engine::Component {
public:
    struct Settings {
        glm::vec3 scaleTarget{1.12f, 1.12f, 1.0f};
        float scaleDuration = 0.5f;
        float highlightDuration = 0.6f;
        float highlightDelay = 0.9f;
    };
    UiBoostInfinityTruckFx(engine::ui::RectTransform& highlight, engine::ui::RectTransform& highlightParent,
                           Settings settings);

    glm::vec2 HighlightPosition() const;
    bool IsRunning() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { Stop(); }

private:
    void Stop();

    engine::Ref<engine::ui::RectTransform> _highlight;
    engine::Ref<engine::ui::RectTransform> _parent;
    Settings _settings;
    glm::vec2 _highlightStart{0.0f};
    std::shared_ptr<engine::tween::Tween> _scaleTween;
    std::shared_ptr<engine::tween::Tween> _highlightTween;
};

class UiBoostItemView final : public engine::Component, public IUiBoostItemView {
public:
    struct Parts {
        engine::GameObject* timerObject = nullptr;
        engine::GameObject* adsObject = nullptr;
        game::AdsButton* adsButton = nullptr;
        engine::ui::Image* timerIcon = nullptr;
        engine::ui::Text* timerIconGlyph = nullptr;
        engine::ui::Image* adsIcon = nullptr;
        engine::ui::Text* adsIconGlyph = nullptr;
        engine::ui::Text* timerText = nullptr;
    };
    explicit UiBoostItemView(Parts parts) : _parts(parts) {}

    // The "HudBoostItem" template under `parent`.
    static UiBoostItemView& Build(engine::ui::RectTransform& parent);

    engine::rx::Observable<engine::rx::Unit> OnAdsClick() const override;
    INetButton* AdsButton() override;
    void SetAdsIcon(const SpriteName& sprite) override;
    void SetTimerIcon(const SpriteName& sprite) override;
    void SetTimerState(bool on) override;
    void HideTimerAndAds() override;
    void SetTimerText(const std::string& text) override;
    void SetVisible(bool visible) override;
    bool IsVisible() const override;

    const Parts& GetParts() const { return _parts; }

private:
    Parts _parts;
};

class HudBoostView final : public engine::Component, public IHudBoostView {
public:
    using Interfaces = engine::di::Interfaces<IHudBoostView>;
    static constexpr float kItemStep = 190.0f;  // reference units between items

    HudBoostView(engine::ui::RectTransform& container, UiRechargedEffect* recharge)
        : _container(&container), _recharge(recharge) {}

    // The HUD boost canvas with its column and effect.
    static HudBoostView& Build(engine::Scene& scene);

    IUiBoostItemView& CreateItem(const TemplateName& itemTemplate) override;
    void PlayRechargeEffect() override;

    const std::vector<UiBoostItemView*>& Items() const { return _items; }
    UiRechargedEffect* RechargeEffect() const { return _recharge.Get(); }

private:
    engine::Ref<engine::ui::RectTransform> _container;
    engine::Ref<UiRechargedEffect> _recharge;
    std::vector<UiBoostItemView*> _items;
};

}  // namespace game
