/*
 * Turns the developer HUD's layouts into event sources and text setters. Build loads a layout,
 * collects its widgets into Parts and adds the view to the layout's root; the constructor then
 * subscribes to the buttons. Presses leave as reactive events for others to act on, while the
 * tuning menu writes straight into the shared configs once its Start is called. Callbacks capture
 * this or references to members, so the views must stay at one address while subscribed.
 */
#include "ui/dev/DevHudViews.h"

#include "core/config/HeroConfig.h"
#include "core/config/TapticConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serial/RecordErrors.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/dev/DevFeatureViews.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace game {

namespace {

// Lets callers pass widgets that may be absent; a null text is skipped.
void SetText(engine::ui::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

// The slider decides whether the parameter exists. Without it the result is nullopt and
// DevMenuView::Start passes the parameter over; a null value label is tolerated by ShowValue.
std::optional<DevParameterView> Parameter(const UiLayout& layout, const char* slider, const char* value, int digits) {
    auto* s = layout.Get<engine::ui::Slider>("DevMenuView", slider);
    if (!s) return std::nullopt;
    return DevParameterView(s, layout.Get<engine::ui::Text>("DevMenuView", value), digits);
}

}  // namespace

// --- Level selector

UiDevLevelSelector::UiDevLevelSelector(Parts parts) : _parts(parts) {
    if (_parts.prev)
        _parts.prev->OnClick()
            .Subscribe([this] {
                // Level 1 is the floor: pressing prev on 1 shows 1 again.
                _currentValue = std::max(_currentValue - 1, 1);
                Show();
            })
            .AddTo(_subscriptions);
    if (_parts.next)
        _parts.next->OnClick()
            .Subscribe([this] {
                // The floor matters here too when the number came from SetLevelNumber or Type:
                // next from -5 gives 1, not -4.
                _currentValue = std::max(_currentValue + 1, 1);
                Show();
            })
            .AddTo(_subscriptions);
    // Picking a number with prev and next reports nothing; the level goes out when select is
    // pressed.
    if (_parts.select)
        _parts.select->OnClick().Subscribe([this] { _changeLevel.OnNext(_currentValue); }).AddTo(_subscriptions);
    Show();
}

void UiDevLevelSelector::SetLevelNumber(int value) {
    _currentValue = value;
    Show();
}

void UiDevLevelSelector::Type(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be one int that fits. "12" is taken; "12a" stops before the end,
    // "99999999999" is out of range and "" has no digits, so each leaves the current number alone.
    if (ec != std::errc() || ptr != end || text.empty()) return;
    _currentValue = value;
    Show();
}

void UiDevLevelSelector::Show() {
    SetText(_parts.value, std::to_string(_currentValue));
}

// --- Tuning menu

void DevParameterView::SetValue(float value) {
    // Set without notifying, so showing a value does not write it back to the config through the
    // slider's subscribers.
    if (_slider) _slider->SetValueWithoutNotify(value);
    ShowValue(value);
}

engine::rx::Observable<float> DevParameterView::OnValueChanged() const {
    return _slider ? _slider->OnValueChanged() : engine::rx::Observable<float>{};
}

// The digit count is passed as the precision: 0.346 with 2 digits gives "0.35". A negative count
// is raised to 0, since fmt rejects negative precision.
std::string DevParameterView::Format(float value) const {
    return fmt::format("{:.{}f}", value, std::max(_fractionDigits, 0));
}

void DevParameterView::SetRangeAround(float value) {
    if (_slider) _slider->SetRange(0.0f, std::max(2.0f * value, 1.0f));
}

// Changes the label alone, which lets the slider's own callback use it without moving the slider
// again.
void DevParameterView::ShowValue(float value) {
    SetText(_value, Format(value));
}

// Open and close just switch the panel node. The sliders stay unbound until Start brings the
// configs.
DevMenuView::DevMenuView(Parts parts) : _parts(std::move(parts)) {
    if (_parts.open)
        _parts.open->OnClick()
            .Subscribe([this] {
                if (_parts.panel) _parts.panel->SetActive(true);
            })
            .AddTo(_subscriptions);
    if (_parts.close)
        _parts.close->OnClick()
            .Subscribe([this] {
                if (_parts.panel) _parts.panel->SetActive(false);
            })
            .AddTo(_subscriptions);
}

bool DevMenuView::IsOpen() const {
    return _parts.panel && _parts.panel->ActiveSelf();
}

// Either config may be null; its sliders are then left as they are. Each bound slider first takes
// the config's current value, then writes every later change back.
void DevMenuView::Start(std::shared_ptr<HeroConfig> hero, std::shared_ptr<TapticConfig> taptic) {
    _hero = std::move(hero);
    _taptic = std::move(taptic);
    auto follow = [this](std::optional<DevParameterView>& view, float current, auto apply) {
        if (!view) return;
        // The range is set before the value, so a current value of 4 lands in 0 to 8 and not in
        // the slider's earlier range.
        view->SetRangeAround(current);
        view->SetValue(current);
        // Points into _parts, so the optional must not be reset or moved while the subscription
        // lives.
        DevParameterView* v = &*view;
        v->OnValueChanged()
            .Subscribe([v, apply](float value) {
                v->ShowValue(value);
                apply(value);
            })
            .AddTo(_subscriptions);
    };
    if (_hero)
        follow(_parts.heroPivotPosition, _hero->PivotPosition, [hero = _hero](float value) {
            // The field is written before OnChanged fires, so listeners read the new pivot.
            hero->PivotPosition = value;
            hero->OnChanged.OnNext();
        });
    // These two fields are plain writes with no change event, so a reader sees a new value the
    // next time it reads the field. The captured shared_ptr keeps the config alive for the
    // callback.
    if (_taptic) {
        follow(_parts.tapticGrassFreq, _taptic->GrassEraseMaxTapticInSecond,
               [taptic = _taptic](float value) { taptic->GrassEraseMaxTapticInSecond = value; });
        follow(_parts.shorterTapticDelayRatio, _taptic->ShorterTapticDelayRatio,
               [taptic = _taptic](float value) { taptic->ShorterTapticDelayRatio = value; });
    }
}

// --- The panel

UiViewSchema DevHudView::Schema() {
    // Build looks widgets up by these same strings, so a renamed field has to change in both
    // places and in the layout.
    return {
        "DevHudView",
        {{"panel", EUiElement::Node},        {"next", EUiElement::Button},        {"prev", EUiElement::Button},
         {"addSoftCcy", EUiElement::Button}, {"progress", EUiElement::Button},    {"close", EUiElement::Button},
         {"anr", EUiElement::Button},        {"deleteSaves", EUiElement::Button}, {"enableUi", EUiElement::Button},
         {"testCrash", EUiElement::Button},  {"rateUsReset", EUiElement::Button}, {"noInter", EUiElement::Button},
         {"noInterLabel", EUiElement::Text}, {"noAds", EUiElement::Button},       {"noAdsLabel", EUiElement::Text},
         {"hideUi", EUiElement::Button},     {"hideUiLabel", EUiElement::Text},   {"grassErased", EUiElement::Text},
         {"hayCollected", EUiElement::Text}, {"hayPool", EUiElement::Text},       {"timer", EUiElement::Text},
         {"progressText", EUiElement::Text}, {"custom", EUiElement::Text},        {"version", EUiElement::Text},
         {"levelPrev", EUiElement::Button},  {"levelNext", EUiElement::Button},   {"levelSelect", EUiElement::Button},
         {"levelValue", EUiElement::Text}}};
}

// Each tuning parameter takes two fields, a slider and its label, which Build pairs up through
// Parameter.
UiViewSchema DevMenuView::Schema() {
    return {"DevMenuView",
            {{"panel", EUiElement::Node},
             {"open", EUiElement::Button},
             {"close", EUiElement::Button},
             {"heroPivotPosition", EUiElement::Slider},
             {"heroPivotPositionValue", EUiElement::Text},
             {"tapticGrassFreq", EUiElement::Slider},
             {"tapticGrassFreqValue", EUiElement::Text},
             {"shorterTapticDelayRatio", EUiElement::Slider},
             {"shorterTapticDelayRatioValue", EUiElement::Text}}};
}

// The level selector and menu are initialised from _parts, not from the moved-from argument, so
// _parts must be declared before them in the class.
DevHudView::DevHudView(Parts parts, std::string appVersion)
    : _parts(std::move(parts)), _levelSelector(_parts.levelSelector), _menu(_parts.menu) {
    Press(_parts.next, _next);
    Press(_parts.prev, _prev);
    Press(_parts.addSoftCcy, _addSoftCcy);
    Press(_parts.progress, _progress);
    Press(_parts.close, _close);
    Press(_parts.anr, _anr);
    Press(_parts.deleteSaves, _deleteSaves);
    Press(_parts.enableUi, _enableUi);
    Press(_parts.testCrash, _testCrash);
    Press(_parts.rateUsReset, _rateUsReset);
    Flip(_parts.noInter, "No inter", _noInter);
    Flip(_parts.noAds, "No ads", _noAds);
    Flip(_parts.hideUi, "Hide UI", _hideUi);
    SetText(_parts.version, "v" + appVersion);
    // The button that brings the interface back starts hidden until a caller asks for it.
    SetEnableUiButtonState(false);
}

// The event is captured by reference, so it must be a member that outlives the subscription, not a
// local.
void DevHudView::Press(engine::ui::Button* button, engine::rx::Subject<engine::rx::Unit>& event) {
    if (button) button->OnClick().Subscribe([&event] { event.OnNext(); }).AddTo(_subscriptions);
}

// Makes a button act as an on/off switch. The flag is shared, so copies of the callback see one
// state: the first press on "No ads: OFF" shows "No ads: ON" and emits true, the second emits
// false. The name is kept as a bare pointer, so pass a string literal.
void DevHudView::Flip(Toggle& toggle, const char* name, engine::rx::Subject<bool>& event) {
    auto state = std::make_shared<bool>(false);
    auto show = [label = toggle.label, name](bool on) {
        SetText(label, fmt::format("{}: {}", name, on ? "ON" : "OFF"));
    };
    // Labels the starting state without emitting an event.
    show(false);
    if (toggle.button)
        toggle.button->OnClick()
            .Subscribe([state, show, &event] {
                *state = !*state;
                show(*state);
                event.OnNext(*state);
            })
            .AddTo(_subscriptions);
}

// Returns null after logging the joined errors if the layout does not load, so callers must check
// the result. The tuning menu is not started here; it still needs its configs through
// DevMenuView::Start.
DevHudView* DevHudView::Build(engine::Scene& scene, const std::string& appVersion) {
    engine::RecordErrors errors;
    std::optional<UiLayout> layout =
        UiLayout::Load(scene, "dev_hud", {Schema(), DevMenuView::Schema(), DevFeaturesView::Schema()}, errors);
    if (!layout) {
        engine::Log::Error("Dev HUD: {}", errors.Joined());
        return nullptr;
    }
    auto button = [&](const char* field) { return layout->Get<engine::ui::Button>("DevHudView", field); };
    auto text = [&](const char* field) { return layout->Get<engine::ui::Text>("DevHudView", field); };
    Parts parts;
    parts.panel = layout->Node("DevHudView", "panel");
    parts.next = button("next");
    parts.prev = button("prev");
    parts.addSoftCcy = button("addSoftCcy");
    parts.progress = button("progress");
    parts.close = button("close");
    parts.anr = button("anr");
    parts.deleteSaves = button("deleteSaves");
    parts.enableUi = button("enableUi");
    parts.testCrash = button("testCrash");
    parts.rateUsReset = button("rateUsReset");
    parts.noInter = {button("noInter"), text("noInterLabel")};
    parts.noAds = {button("noAds"), text("noAdsLabel")};
    parts.hideUi = {button("hideUi"), text("hideUiLabel")};
    parts.grassErased = text("grassErased");
    parts.hayCollected = text("hayCollected");
    parts.hayPool = text("hayPool");
    parts.timer = text("timer");
    parts.progressText = text("progressText");
    parts.custom = text("custom");
    parts.version = text("version");
    // Filled by position, so the order must follow the fields of the selector's Parts: prev, next,
    // select, value.
    parts.levelSelector = {button("levelPrev"), button("levelNext"), button("levelSelect"), text("levelValue")};
    parts.menu.panel = layout->Node("DevMenuView", "panel");
    parts.menu.open = layout->Get<engine::ui::Button>("DevMenuView", "open");
    parts.menu.close = layout->Get<engine::ui::Button>("DevMenuView", "close");
    // The last argument is the number of decimals shown: 2 for the pivot and the ratio, 0 for the
    // frequency.
    parts.menu.heroPivotPosition = Parameter(*layout, "heroPivotPosition", "heroPivotPositionValue", 2);
    parts.menu.tapticGrassFreq = Parameter(*layout, "tapticGrassFreq", "tapticGrassFreqValue", 0);
    parts.menu.shorterTapticDelayRatio =
        Parameter(*layout, "shorterTapticDelayRatio", "shorterTapticDelayRatioValue", 2);
    DevFeaturesView::Attach(*layout);
    // Both panels start closed. This has to happen before the parts are moved into the component
    // below.
    if (parts.menu.panel) parts.menu.panel->SetActive(false);
    if (parts.panel) parts.panel->SetActive(false);
    return &layout->Root().AddComponent<DevHudView>(std::move(parts), appVersion);
}

// This setter and the ones after it show the caller's text as given; a missing label makes the
// call do nothing.
void DevHudView::SetGrassErased(const std::string& text) {
    SetText(_parts.grassErased, text);
}
void DevHudView::SetHayCollected(const std::string& text) {
    SetText(_parts.hayCollected, text);
}
void DevHudView::SetHayPool(const std::string& text) {
    SetText(_parts.hayPool, text);
}
void DevHudView::SetTimer(const std::string& text) {
    SetText(_parts.timer, text);
}
void DevHudView::SetProgress(const std::string& text) {
    SetText(_parts.progressText, text);
}
void DevHudView::SetCustomString(const std::string& text) {
    SetText(_parts.custom, text);
}

// Switches the panel node alone; the component sits on the layout's root, and the menu's panel
// keeps its own state.
void DevHudView::SetAcitve(bool state) {
    if (_parts.panel) _parts.panel->SetActive(state);
}

// Reads the panel's own flag, so it tells what was last set there even if a parent is inactive.
bool DevHudView::IsPanelShown() const {
    return _parts.panel && _parts.panel->ActiveSelf();
}

void DevHudView::SetEnableUiButtonState(bool state) {
    if (_parts.enableUi) _parts.enableUi->GetGameObject().SetActive(state);
}

// --- The hidden activation button

UiViewSchema DevHudActivatorView::Schema() {
    return {"DevHudActivatorView", {{"button", EUiElement::Button}}};
}

// The button starts hidden, and SetEnabled(true) reveals it.
DevHudActivatorView::DevHudActivatorView(engine::ui::Button* button) : _button(button) {
    if (_button) {
        _button->OnClick()
            .Subscribe([this] {
                // Presses count just while enabled, whatever the button's visibility.
                if (_enabled) _activate.OnNext();
            })
            .AddTo(_subscriptions);
        _button->GetGameObject().SetActive(false);
    }
}

// As with the main HUD, a layout that does not load is logged and gives null.
DevHudActivatorView* DevHudActivatorView::Build(engine::Scene& scene) {
    engine::RecordErrors errors;
    std::optional<UiLayout> layout = UiLayout::Load(scene, "dev_hud_activator", {Schema()}, errors);
    if (!layout) {
        engine::Log::Error("Dev HUD: {}", errors.Joined());
        return nullptr;
    }
    return &layout->Root().AddComponent<DevHudActivatorView>(
        layout->Get<engine::ui::Button>("DevHudActivatorView", "button"));
}

// Flag and visibility change together, so a visible button is one whose press is reported.
void DevHudActivatorView::SetEnabled(bool enabled) {
    _enabled = enabled;
    if (_button) _button->GetGameObject().SetActive(enabled);
}

}  // namespace game
