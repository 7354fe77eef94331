#pragma once
// The countdown to the next interstitial (assets/ui/hud_ads_timer.json) in two looks: digits
// (whole seconds, rounded up) and a visual bar with a turning arrow (Visual is the one in use).

#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"
#include "ui/widgets/UiLayout.h"

#include <memory>
#include <vector>

namespace engine {
class Scene;
class GameObject;
namespace tween {
class Tween;
}
namespace ui {
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

enum class EAdsTimer { None = 0, Digit = 1, Visual = 2 };

class IAdsTimerView {
public:
    virtual ~IAdsTimerView() = default;
    virtual void SetActive(bool state) = 0;
    virtual void SetValue(float seconds) = 0;
};

class AdsTimerBaseView : public engine::Component, public IAdsTimerView {
public:
    void SetActive(bool state) override { GetGameObject().SetActive(state); }
    void SetValue(float) override {}
};

class AdsTimerDigitView final : public AdsTimerBaseView {
public:
    explicit AdsTimerDigitView(engine::ui::Text* text) : _text(text) {}
    void SetValue(float seconds) override;

private:
    engine::ui::Text* _text;
};

class AdsTimerVisualView final : public AdsTimerBaseView {
public:
    AdsTimerVisualView(engine::ui::Slider* slider, float secondsToShow)
        : _slider(slider), _secondsToShow(secondsToShow) {}
    void SetValue(float seconds) override;
    void SetSecondsToShow(float seconds) { _secondsToShow = seconds; }

private:
    engine::ui::Slider* _slider;
    float _secondsToShow;
};

// An arrow that turns a full circle backwards over its period, without end, while active.
class TimerArrow final : public engine::Component {
public:
    explicit TimerArrow(float fullRotationTime) : _fullRotationTime(fullRotationTime) {}
    bool IsTurning() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _fullRotationTime;
    std::shared_ptr<engine::tween::Tween> _tween;
};

class IHudAdsTimerView {
public:
    struct AdsTimer {
        EAdsTimer Type = EAdsTimer::None;
        IAdsTimerView* Timer = nullptr;
    };
    virtual ~IHudAdsTimerView() = default;
    virtual const std::vector<AdsTimer>& Timers() const = 0;
};

class HudAdsTimerView final : public engine::Component, public engine::di::IInjectable, public IHudAdsTimerView {
public:
    using Interfaces = engine::di::Interfaces<IHudAdsTimerView>;
    static UiViewSchema Schema();

    explicit HudAdsTimerView(std::vector<AdsTimer> timers) : _timers(std::move(timers)) {}
    static HudAdsTimerView* Build(engine::Scene& scene);
    // The visual bar's full length: the ads config's SecondsToShowAdsTimer.
    void Inject(engine::di::Resolver& resolver) override;
    void SetSecondsToShow(float seconds);
    const std::vector<AdsTimer>& Timers() const override { return _timers; }

private:
    std::vector<AdsTimer> _timers;
};

}  // namespace game
