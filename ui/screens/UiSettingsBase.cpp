/*
 * Builds both settings panels from their layouts, ties their switches to stored preferences and
 * lays out the link column. Build loads a layout, gathers its parts and leaves the panel inactive.
 * The constructor wires only the close button; Start calls BindToggles, which loads each switch
 * from the preferences and then stores its changes, so the preferences must be set by then through
 * Inject or SetPrefs. IsOpened follows OnEnable and OnDisable, which Open and Close bring about by
 * switching the object.
 */
#include "ui/screens/UiSettingsBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "engine/platform/IPrefs.h"
#include "engine/serial/RecordErrors.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/screens/UiSettingsButton.h"

namespace game {

namespace {

// The links' column: the shown ones from the top, this far apart (reference units).
constexpr float kLinkSpacing = 24.0f;

engine::rx::Observable<engine::rx::Unit> ClicksOf(engine::ui::Button* button) {
    return button ? button->OnClick() : engine::rx::Observable<engine::rx::Unit>{};
}

}  // namespace

// A switch takes three fields: its name, and that name with On and with Off added. The toggle
// lambda in Build relies on this pattern, so a new switch needs all three.
UiViewSchema UiSettingsBase::Schema(std::string view, bool withSound) {
    UiViewSchema schema{std::move(view),
                        {{"privacySettings", EUiElement::Button},
                         {"privacyPolicy", EUiElement::Button},
                         {"termsOfUse", EUiElement::Button},
                         {"support", EUiElement::Button},
                         {"close", EUiElement::Button},
                         {"vibro", EUiElement::Button},
                         {"vibroOn", EUiElement::Node},
                         {"vibroOff", EUiElement::Node},
                         {"version", EUiElement::Text},
                         {"buttons", EUiElement::Node}}};
    if (withSound) {
        schema.fields.push_back({"sound", EUiElement::Button});
        schema.fields.push_back({"soundOn", EUiElement::Node});
        schema.fields.push_back({"soundOff", EUiElement::Node});
    }
    return schema;
}

// The template's body lives in this .cpp, so a new panel type needs its own Build here, as the two
// below have.
template <typename T>
T* UiSettingsBase::Build(engine::Scene& scene, const char* layoutName, bool withSound) {
    const std::string v = withSound ? "UiSettingsV16" : "UiSettingsV15";
    engine::RecordErrors errors;
    std::optional<UiLayout> layout = UiLayout::Load(scene, layoutName, {Schema(v, withSound)}, errors);
    if (!layout) {
        engine::Log::Error("Settings: {}", errors.Joined());
        return nullptr;
    }
    Parts parts;
    parts.privacySettings = layout->Get<engine::ui::Button>(v, "privacySettings");
    parts.privacyPolicy = layout->Get<engine::ui::Button>(v, "privacyPolicy");
    parts.termsOfUse = layout->Get<engine::ui::Button>(v, "termsOfUse");
    parts.support = layout->Get<engine::ui::Button>(v, "support");
    parts.close = layout->Get<engine::ui::Button>(v, "close");
    parts.version = layout->Get<engine::ui::Text>(v, "version");
    parts.buttons = layout->Node(v, "buttons");
    // The switch component goes on the button's own node; a null node gives a null switch, which
    // BindToggles then skips.
    auto toggle = [&](const char* name) -> UiSettingsButton* {
        engine::GameObject* node = layout->Node(v, name);
        if (!node) return nullptr;
        return &node->AddComponent<UiSettingsButton>(node->GetComponent<engine::ui::Button>(),
                                                     layout->Node(v, std::string(name) + "On"),
                                                     layout->Node(v, std::string(name) + "Off"));
    };
    parts.vibro = toggle("vibro");
    if (withSound) parts.sound = toggle("sound");
    T& view = layout->Root().AddComponent<T>(parts);
    layout->Root().SetActive(false);
    return &view;
}

UiSettingsV15* UiSettingsV15::Build(engine::Scene& scene) {
    return UiSettingsBase::Build<UiSettingsV15>(scene, "settings_v15", false);
}

UiSettingsV16* UiSettingsV16::Build(engine::Scene& scene) {
    return UiSettingsBase::Build<UiSettingsV16>(scene, "settings_v16", true);
}

UiSettingsBase::UiSettingsBase(Parts parts) : _parts(parts) {
    if (_parts.close) _parts.close->OnClick().Subscribe([this] { Close(); }).AddTo(_subscriptions);
}

// Prefs given earlier through SetPrefs win. The pointer is not owned, so the prefs must outlive
// the panel.
void UiSettingsBase::Inject(engine::di::Resolver& resolver) {
    if (!_prefs) _prefs = resolver.TryResolve<engine::IPrefs>().get();
}

engine::rx::Observable<engine::rx::Unit> UiSettingsBase::OnPrivacySettingsButtonClick() const {
    return ClicksOf(_parts.privacySettings);
}
engine::rx::Observable<engine::rx::Unit> UiSettingsBase::OnPrivacyButtonClick() const {
    return ClicksOf(_parts.privacyPolicy);
}
engine::rx::Observable<engine::rx::Unit> UiSettingsBase::OnTermsOfUseButtonClick() const {
    return ClicksOf(_parts.termsOfUse);
}
engine::rx::Observable<engine::rx::Unit> UiSettingsBase::OnSupportButtonClick() const {
    return ClicksOf(_parts.support);
}

void UiSettingsBase::Open() {
    GetGameObject().SetActive(true);
}

void UiSettingsBase::Close() {
    GetGameObject().SetActive(false);
}

void UiSettingsBase::OnEnable() {
    _isOpened.SetValue(true);
}

void UiSettingsBase::OnDisable() {
    _isOpened.SetValue(false);
}

void UiSettingsBase::Start() {
    BindToggles();
}

// Passing the value on to _vibroSetting is what lets the controller's haptics follow the switch.
void UiSettingsBase::BindToggles() {
    if (_parts.vibro) Init(*_parts.vibro, "Vibro", [this](bool value) { _vibroSetting.SetValue(value); });
}

void UiSettingsV16::BindToggles() {
    if (_parts.sound) Init(*_parts.sound, "Sound", nullptr);
    UiSettingsBase::BindToggles();
}

// A stored 1 gives on, an absent key falls back to 1 and so is also on, and any other number gives
// off. With no prefs the switch starts on and nothing is stored.
void UiSettingsBase::Init(UiSettingsButton& toggle, const char* key, std::function<void(bool)> action) {
    toggle.State.SetValue(!_prefs || _prefs->GetInt(key, 1) == 1);
    // The handler outlives this call, so it keeps its own copy of the key.
    std::string name = key;
    toggle.State
        .Subscribe([this, name, action = std::move(action)](bool value) {
            if (action) action(value);
            if (_prefs) _prefs->SetInt(name, value ? 1 : 0);
        })
        .AddTo(_subscriptions);
}

// Before Start this only moves the switch; once bound, a change also reaches VibroSetting and the
// stored preference.
void UiSettingsBase::SetVibroActive(bool state) {
    if (_parts.vibro) _parts.vibro->State.SetValue(state);
}

void UiSettingsBase::SetVersion(std::string text) {
    if (_parts.version) _parts.version->SetText(std::move(text));
}

void UiSettingsBase::SetPrivacySettingsActive(bool state) {
    if (_parts.privacySettings) _parts.privacySettings->GetGameObject().SetActive(state);
}

// Links keep their child order. With shown links 60 and 40 high and a hidden one between them, the
// first sits at 0 and the second at -84 (60 + 24); the hidden one is skipped before it can add to
// top.
void UiSettingsBase::RefreshButtons() {
    if (!_parts.buttons) return;
    // The column re-lays out without the hidden links, top down.
    float top = 0.0f;
    for (const engine::Transform* child : _parts.buttons->GetTransform().Children()) {
        engine::GameObject& go = child->GetGameObject();
        auto* rect = go.GetComponent<engine::ui::RectTransform>();
        if (!rect || !go.ActiveSelf()) continue;
        const float height = rect->SizeDelta().y;
        // Anchor and pivot both sit at the top centre, so the y set below runs from the column's
        // top edge to the link's own, negative going down.
        rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rect->SetPivot({0.5f, 1.0f});
        rect->SetAnchoredPosition({0.0f, -top});
        top += height + kLinkSpacing;
    }
}

}  // namespace game
