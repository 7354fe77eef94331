#pragma once
// The settings panel on the popups canvas (not a navigator screen): the vibration switch (and in
// the second variant the sound switch), the version, and the privacy settings, privacy policy,
// terms of use and support links. It starts hidden; Open shows it and its close button hides it.
// At its first opening each switch is bound to its device preference ("Vibro", "Sound": 1 on,
// 0 off, on when absent), which it then keeps up to date.

#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"
#include "ui/screens/IUiSettings.h"
#include "ui/widgets/UiLayout.h"

#include <functional>
#include <string>

namespace engine {
class IPrefs;
class Scene;
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class UiSettingsButton;

class UiSettingsBase : public engine::Component, public engine::di::IInjectable, public IUiSettings {
public:
    using Interfaces = engine::di::Interfaces<IUiSettings>;

    struct Parts {
        engine::ui::Button* privacySettings = nullptr;
        engine::ui::Button* privacyPolicy = nullptr;
        engine::ui::Button* termsOfUse = nullptr;
        engine::ui::Button* support = nullptr;
        engine::ui::Button* close = nullptr;
        UiSettingsButton* vibro = nullptr;
        UiSettingsButton* sound = nullptr;  // the second variant only
        engine::ui::Text* version = nullptr;
        engine::GameObject* buttons = nullptr;  // the column of links
    };

    // The fields both variants read; the second adds the sound switch.
    static UiViewSchema Schema(std::string view, bool withSound);
    // Builds a layout's panel into the scene, inactive; null (errors logged) when the layout is bad.
    template <typename T>
    static T* Build(engine::Scene& scene, const char* layoutName, bool withSound);

    explicit UiSettingsBase(Parts parts);

    void Inject(engine::di::Resolver& resolver) override;
    void SetPrefs(engine::IPrefs* prefs) { _prefs = prefs; }

    engine::rx::ReactiveProperty<bool>& VibroSetting() override { return _vibroSetting; }
    const engine::rx::ReactiveProperty<bool>& IsOpened() const override { return _isOpened; }
    engine::rx::Observable<engine::rx::Unit> OnPrivacySettingsButtonClick() const override;
    engine::rx::Observable<engine::rx::Unit> OnPrivacyButtonClick() const override;
    engine::rx::Observable<engine::rx::Unit> OnTermsOfUseButtonClick() const override;
    engine::rx::Observable<engine::rx::Unit> OnSupportButtonClick() const override;
    void Open() override;
    void SetVibroActive(bool state) override;
    void SetVersion(std::string text) override;
    void SetPrivacySettingsActive(bool state) override;
    void RefreshButtons() override;

    const Parts& GetParts() const { return _parts; }
    void Close();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { _subscriptions.Dispose(); }
    // Binds a switch to a preference; each value runs the action (if any), then is stored.
    void Init(UiSettingsButton& toggle, const char* key, std::function<void(bool)> action);
    virtual void BindToggles();

    Parts _parts;

private:
    engine::IPrefs* _prefs = nullptr;
    engine::rx::ReactiveProperty<bool> _vibroSetting{false};
    engine::rx::ReactiveProperty<bool> _isOpened{false};
    engine::rx::CompositeDisposable _subscriptions;
};

// The simple panel: vibration and the links.
class UiSettingsV15 final : public UiSettingsBase {
public:
    using UiSettingsBase::UiSettingsBase;
    static UiSettingsV15* Build(engine::Scene& scene);
};

// The panel with the sound switch too. Sound is stored and shown; nothing in the game plays sound.
class UiSettingsV16 final : public UiSettingsBase {
public:
    using UiSettingsBase::UiSettingsBase;
    static UiSettingsV16* Build(engine::Scene& scene);

protected:
    void BindToggles() override;
};

}  // namespace game
