#pragma once
// Our consent form, modal over everything: consent to all, to none, or manage the eleven TCF
// purposes and the two special features one by one. The privacy-options form is the same form,
// opened on the stored choice. Drawn on a constant-pixel-size canvas in the SDK's own scene.

#include "engine/core/Ref.h"
#include "engine/rx/CompositeDisposable.h"
#include "sdk/services/consent/DesktopUserMessagingPlatform.h"
#include "ui/privacy/PrivacyUi.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class ConsentForm final {
public:
    static constexpr const char* CanvasName = "ConsentForm";
    static constexpr int SortingOrder = 41;
    // Canvas units of one purpose's row in the options list.
    static constexpr float RowHeight = 32.0f;
    static const std::array<const char*, sdk::ConsentChoice::PurposeCount> PurposeNames;
    static const std::array<const char*, sdk::ConsentChoice::SpecialFeatureCount> SpecialFeatureNames;

    ConsentForm(engine::Scene& scene, const sdk::ConsentChoice& shown, bool privacyOptions,
                std::function<void(sdk::ConsentChoice)> onChosen);
    ~ConsentForm();

    // The buttons' handlers.
    void ConsentToAll();
    void ConsentToNone();
    void ShowOptions();
    void ConfirmChoices();

    bool IsOptionsShown() const;
    // The options page's toggles: purposes first, then the special features.
    std::vector<engine::ui::Toggle*>& Toggles() { return _toggles; }
    engine::ui::Button& ConsentButton() const { return *_consent; }
    engine::ui::Button& RejectButton() const { return *_reject; }
    engine::ui::Button& ManageButton() const { return *_manage; }
    engine::ui::Button& ConfirmButton() const { return *_confirm; }
    // The options page's scrolled list of the rows.
    engine::ui::ScrollRect& OptionsList() const { return *_list; }

private:
    void BuildMain(engine::ui::RectTransform& panel, bool privacyOptions);
    void BuildOptions(engine::ui::RectTransform& panel, const sdk::ConsentChoice& shown);
    void Finish(sdk::ConsentChoice choice);

    engine::Ref<engine::GameObject> _canvasObject;
    engine::GameObject* _mainPage = nullptr;
    engine::GameObject* _optionsPage = nullptr;
    engine::ui::Button* _consent = nullptr;
    engine::ui::Button* _reject = nullptr;
    engine::ui::Button* _manage = nullptr;
    engine::ui::Button* _confirm = nullptr;
    engine::ui::ScrollRect* _list = nullptr;
    std::vector<engine::ui::Toggle*> _toggles;
    std::function<void(sdk::ConsentChoice)> _onChosen;
    engine::rx::CompositeDisposable _subscriptions;
};

// Shows our form for the consent platform; with a scripted answer it is never drawn and the
// answer is given at once.
class ConsentFormPresenter final : public sdk::IConsentFormPresenter {
public:
    void Present(const sdk::ConsentChoice& shown, bool privacyOptions,
                 std::function<void(sdk::ConsentChoice)> onChosen) override;
    ConsentForm* Current() const { return _form.get(); }

private:
    std::unique_ptr<ConsentForm> _form;
};

}  // namespace game
