/*
 * Declares two component views over prebuilt widgets, plus the helpers inside the larger one.
 * Events go outward: presses and toggles come from Subjects held here, and a controller subscribes
 * through the interface's Observables. State comes back through the Set methods, so the views hold
 * no reference to a controller. Level selection is forwarded to the selector, which has its own
 * stream. The tuning menu stays outside the interface: it is reached through Menu() and works
 * directly on the configuration objects handed to its Start.
 */
#pragma once
// The developer HUD (assets/ui/dev_hud.json): travel, currency, progress, level selection, save
// reset, ad switches, hiding the interface, test crash and unresponsive state, live counters and
// the tuning menu; and the hidden activation button (assets/ui/dev_hud_activator.json) over the
// HUD's level progress bar. Both live in the main scene; only development builds use them.

#include "engine/core/Component.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"
#include "ui/dev/IDevHudView.h"
#include "ui/widgets/UiLayout.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Scene;
class GameObject;
namespace ui {
class Button;
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

// Forward declarations are enough because the menu holds both through shared_ptr, which accepts an
// incomplete type. A source file that touches their fields must include the full definitions.
struct HeroConfig;
struct TapticConfig;

// The level-number field: previous and next step the value (never below 1), select raises it.
class UiDevLevelSelector {
public:
    // Raw pointers keep nothing alive, so the widgets have to outlast the selector that uses them.
    struct Parts {
        engine::ui::Button* prev = nullptr;
        engine::ui::Button* next = nullptr;
        engine::ui::Button* select = nullptr;
        engine::ui::Text* value = nullptr;
    };
    explicit UiDevLevelSelector(Parts parts);

    int CurrentValue() const { return _currentValue; }
    void SetLevelNumber(int value);
    // A typed text that parses as an integer becomes the value; anything else is ignored.
    void Type(const std::string& text);
    // AsObservable gives out only the listening side, so a subscriber cannot push a level number
    // into the stream itself.
    engine::rx::Observable<int> OnChangeLevel() const { return _changeLevel.AsObservable(); }

private:
    void Show();
    Parts _parts;
    // Starts at the lowest number the step buttons allow, so CurrentValue() is already a usable
    // level before SetLevelNumber is first called.
    int _currentValue = 1;
    engine::rx::Subject<int> _changeLevel;
    // Declared last and therefore destroyed first, while the subject and the value above still
    // exist for any handler.
    engine::rx::CompositeDisposable _subscriptions;
};

// One tuning slider with its value text.
class DevParameterView {
public:
    // Only stores its arguments: the slider keeps its old range and position until SetRangeAround
    // and SetValue are called.
    DevParameterView(engine::ui::Slider* slider, engine::ui::Text* value, int fractionDigits)
        : _slider(slider), _value(value), _fractionDigits(fractionDigits) {}
    // Without notifying.
    void SetValue(float value);
    engine::rx::Observable<float> OnValueChanged() const;
    // The value with fractionDigits decimals.
    std::string Format(float value) const;
    void ShowValue(float value);
    // From 0 to twice the value (at least 1), so a designer's number can be pushed both ways.
    void SetRangeAround(float value);
    engine::ui::Slider* GetSlider() const { return _slider; }
    engine::ui::Text* GetValueText() const { return _value; }

private:
    // Borrowed pointers. A copy of this view drives the same slider and text, which is what lets
    // it sit by value inside DevMenuView::Parts.
    engine::ui::Slider* _slider;
    engine::ui::Text* _value;
    int _fractionDigits;
};

// The tuning menu: the hero's pivot and two haptics values, written into the live configuration.
class DevMenuView {
public:
    struct Parts {
        engine::GameObject* panel = nullptr;
        engine::ui::Button* open = nullptr;
        engine::ui::Button* close = nullptr;
        // DevParameterView has no default constructor, so the optionals let Parts be created empty
        // and filled in afterwards. An optional left empty means there is no such slider, and it
        // must be tested before it is dereferenced.
        std::optional<DevParameterView> heroPivotPosition;
        std::optional<DevParameterView> tapticGrassFreq;
        std::optional<DevParameterView> shorterTapticDelayRatio;
    };
    static UiViewSchema Schema();
    // Needs the widgets only; the configuration arrives later, through Start.
    explicit DevMenuView(Parts parts);
    // Sets the sliders to the current values and starts following them.
    void Start(std::shared_ptr<HeroConfig> hero, std::shared_ptr<TapticConfig> taptic);
    bool IsOpen() const;
    // Mutable, unlike DevHudView::GetParts: a change made through this reference alters the menu's
    // own set of parts.
    Parts& GetParts() { return _parts; }

private:
    Parts _parts;
    // Both are empty until Start. Shared ownership then keeps the configuration alive for as long
    // as the menu can write to it.
    std::shared_ptr<HeroConfig> _hero;
    std::shared_ptr<TapticConfig> _taptic;
    engine::rx::CompositeDisposable _subscriptions;
};

// The engine component behind IDevHudView. Each Unit or bool event has its own Subject member, and
// the accessors return these as Observables, so a listener depends on neither the buttons nor the
// layout.
class DevHudView final : public engine::Component, public IDevHudView {
public:
    using Interfaces = engine::di::Interfaces<IDevHudView>;
    static UiViewSchema Schema();

    // Carries no on/off flag: the present state of a switch cannot be read from this struct.
    struct Toggle {
        engine::ui::Button* button = nullptr;
        engine::ui::Text* label = nullptr;
    };
    // Gathers every widget the HUD uses, including the nested parts of the selector and the menu,
    // so one value is enough to construct the whole view.
    struct Parts {
        engine::GameObject* panel = nullptr;
        engine::ui::Button* next = nullptr;
        engine::ui::Button* prev = nullptr;
        engine::ui::Button* addSoftCcy = nullptr;
        engine::ui::Button* progress = nullptr;
        engine::ui::Button* close = nullptr;
        engine::ui::Button* anr = nullptr;
        engine::ui::Button* deleteSaves = nullptr;
        engine::ui::Button* enableUi = nullptr;
        engine::ui::Button* testCrash = nullptr;
        engine::ui::Button* rateUsReset = nullptr;
        Toggle noInter;
        Toggle noAds;
        Toggle hideUi;
        engine::ui::Text* grassErased = nullptr;
        engine::ui::Text* hayCollected = nullptr;
        engine::ui::Text* hayPool = nullptr;
        engine::ui::Text* timer = nullptr;
        engine::ui::Text* progressText = nullptr;
        engine::ui::Text* custom = nullptr;
        engine::ui::Text* version = nullptr;
        UiDevLevelSelector::Parts levelSelector;
        DevMenuView::Parts menu;
    };
    // The selector and the menu have no default constructors, so both must be built in the
    // initialiser list, from the nested parts.
    DevHudView(Parts parts, std::string appVersion);
    static DevHudView* Build(engine::Scene& scene, const std::string& appVersion);

    engine::rx::Observable<engine::rx::Unit> OnNextButtonPressed() const override { return _next; }
    engine::rx::Observable<engine::rx::Unit> OnPrevButtonPressed() const override { return _prev; }
    engine::rx::Observable<engine::rx::Unit> OnAddSoftCcyButtonPressed() const override { return _addSoftCcy; }
    engine::rx::Observable<engine::rx::Unit> OnProgressButtonPressed() const override { return _progress; }
    // Forwarded from the selector; the HUD keeps no level subject of its own, so there is a single
    // source for this event.
    engine::rx::Observable<int> OnLevelSelect() const override { return _levelSelector.OnChangeLevel(); }
    engine::rx::Observable<engine::rx::Unit> OnCloseButtonPressed() const override { return _close; }
    engine::rx::Observable<engine::rx::Unit> OnANRButtonPressed() const override { return _anr; }
    engine::rx::Observable<engine::rx::Unit> OnDeleteSavesButtonPressed() const override { return _deleteSaves; }
    engine::rx::Observable<bool> OnNoInterToggle() const override { return _noInter; }
    engine::rx::Observable<bool> OnNoAdsToggle() const override { return _noAds; }
    engine::rx::Observable<bool> OnHideUI() const override { return _hideUi; }
    engine::rx::Observable<engine::rx::Unit> OnEnableUiClick() const override { return _enableUi; }
    engine::rx::Observable<engine::rx::Unit> OnTestCrashClick() const override { return _testCrash; }
    engine::rx::Observable<engine::rx::Unit> OnRateUseReset() const override { return _rateUsReset; }

    void SetGrassErased(const std::string& text) override;
    void SetHayCollected(const std::string& text) override;
    void SetHayPool(const std::string& text) override;
    void SetTimer(const std::string& text) override;
    void SetProgress(const std::string& text) override;
    void SetAcitve(bool state) override;
    void SetLevelNumber(int value) override { _levelSelector.SetLevelNumber(value); }
    void SetEnableUiButtonState(bool state) override;
    void SetCustomString(const std::string& text) override;

    bool IsPanelShown() const;
    const Parts& GetParts() const { return _parts; }
    UiDevLevelSelector& LevelSelector() { return _levelSelector; }
    DevMenuView& Menu() { return _menu; }

private:
    // Serves the ten Unit subjects below. The subject is taken by reference, so pass a member of
    // this view, never a local.
    void Press(engine::ui::Button* button, engine::rx::Subject<engine::rx::Unit>& event);
    // The counterpart of Press for the three bool subjects. The toggle is also taken by reference
    // and should be the one stored in _parts; name is a bare pointer, so a string literal is the
    // simplest fit.
    void Flip(Toggle& toggle, const char* name, engine::rx::Subject<bool>& event);

    // Declared ahead of the selector and the menu, so it is initialised before them. Members
    // follow declaration order whatever the initialiser list says, so keep this order if their
    // constructors read from it.
    Parts _parts;
    UiDevLevelSelector _levelSelector;
    DevMenuView _menu;
    engine::rx::Subject<engine::rx::Unit> _next, _prev, _addSoftCcy, _progress, _close, _anr, _deleteSaves, _enableUi,
        _testCrash, _rateUsReset;
    engine::rx::Subject<bool> _noInter, _noAds, _hideUi;
    // Keep this as the last member: it is then destroyed first, before the subjects, the menu and
    // the selector that its handlers may use.
    engine::rx::CompositeDisposable _subscriptions;
};

// The same pattern cut down to one button and one stream, with an enabled flag added on top.
class DevHudActivatorView final : public engine::Component, public IDevHudActivatorView {
public:
    using Interfaces = engine::di::Interfaces<IDevHudActivatorView>;
    static UiViewSchema Schema();
    explicit DevHudActivatorView(engine::ui::Button* button);
    static DevHudActivatorView* Build(engine::Scene& scene);

    engine::rx::Observable<engine::rx::Unit> OnActivateButtonClick() const override { return _activate; }
    void SetEnabled(bool enabled) override;
    engine::ui::Button* GetButton() const { return _button; }

private:
    engine::ui::Button* _button;
    // False from the start, matching the interface's rule that the button cannot be pressed until
    // SetEnabled(true).
    bool _enabled = false;
    engine::rx::Subject<engine::rx::Unit> _activate;
    engine::rx::CompositeDisposable _subscriptions;
};

}  // namespace game
