#pragma once
// The SDK's privacy window drawn in the game's interface: a portrait and a landscape layout of
// the same popup (icon, header, description, the two policy links and Continue) over a dim that
// takes every touch, on a constant-pixel-size canvas in the SDK's own scene so it stays across
// scene loads. The SDK's PrivacyPolicyController picks the layout by the safe area's width.

#include "engine/core/Ref.h"
#include "engine/rx/CompositeDisposable.h"
#include "sdk/services/privacy/PrivacyPolicyController.h"
#include "ui/privacy/PrivacyUi.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class GameObject;
}

namespace sdk {
class IScreenOrientationService;
}

namespace game {

class PrivacyWindowLayout final : public sdk::PrivacyWindowView {
public:
    // The default icon, our own picture (made by tools/icons/make_app_icon.py), under the assets.
    static constexpr const char* DefaultIcon = "ui/privacy/AppIcon.png";
    static std::string DefaultIconPath();

    // Shows the default icon until SetAppIcon names another picture.
    PrivacyWindowLayout(engine::ui::RectTransform& safeArea, bool landscape);

    void SetHeader(const std::string& text) override;
    void SetDescription(const std::string& text) override;
    void SetPrivacyLinkText(const std::string& text) override;
    void SetTermsLinkText(const std::string& text) override;
    void SetAcceptButtonText(const std::string& text) override;
    // A PNG file; one that cannot be read gives the default icon, with a warning.
    void SetAppIcon(const std::string& path) override;
    void SetShown(bool shown) override;
    float RectWidth() const override;
    float RectHeight() const override;
    void SetPopupSize(int width, int height) override;

    engine::ui::Button& AcceptButton() const { return *_accept; }
    engine::ui::Image& Icon() const { return *_icon; }
    const std::string& Description() const { return _description->GetText(); }
    bool IsShown() const;

private:
    engine::ui::RectTransform* _root = nullptr;
    engine::ui::RectTransform* _popup = nullptr;
    engine::ui::Image* _icon = nullptr;
    std::string _iconPath;  // the picture asked for last
    engine::ui::Text* _header = nullptr;
    engine::ui::Text* _description = nullptr;
    engine::ui::Text* _privacyLabel = nullptr;
    engine::ui::Text* _termsLabel = nullptr;
    engine::ui::Text* _acceptLabel = nullptr;
    engine::ui::Button* _accept = nullptr;
    engine::rx::CompositeDisposable _subscriptions;
};

class PrivacyWindow final : public sdk::IPrivacyWindow {
public:
    static constexpr const char* CanvasName = "PrivacyWindow";
    static constexpr int SortingOrder = 40;  // over the splash, the veil and the game

    PrivacyWindow(engine::Scene& scene, sdk::IPrivacyPolicyService& service);
    ~PrivacyWindow() override;

    // Registers the window under the settings' template name; a scripted answer taps Continue
    // through its own handler as soon as the window shows.
    static void RegisterTemplate(EConsentAnswer answer);

    // Rescales the canvas, recomputes the safe area and lets the controller pick the layout.
    void Relayout();
    PrivacyWindowLayout& Portrait() { return *_portrait; }
    PrivacyWindowLayout& Landscape() { return *_landscape; }
    PrivacyWindowLayout* Active() const;

private:
    engine::Ref<engine::GameObject> _canvasObject;
    engine::ui::Canvas* _canvas = nullptr;
    engine::ui::RectTransform* _safeArea = nullptr;
    std::unique_ptr<PrivacyWindowLayout> _portrait;
    std::unique_ptr<PrivacyWindowLayout> _landscape;
    std::unique_ptr<sdk::PrivacyPolicyController> _controller;
    std::shared_ptr<sdk::IScreenOrientationService> _screen;
    std::uint64_t _sizeSubscription = 0;
    std::uint64_t _orientationSubscription = 0;
};

}  // namespace game
