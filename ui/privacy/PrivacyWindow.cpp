/*
 * Builds the privacy popup twice, upright and wide, under one safe-area rect, and hands both
 * layouts to the SDK's controller, which fills, sizes and shows them through the view interface.
 * Button presses travel the other way, as the view's own click events. Size and orientation
 * changes lead to one relayout, which rescales the canvas, moves the safe area and then lets the
 * controller choose again. A registered factory creates the window on demand and can press
 * Continue at once for a run without a player.
 */
#include "ui/privacy/PrivacyWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/Assets.h"
#include "sdk/core/Quorlane.h"
#include "sdk/core/screen/IScreenOrientationService.h"
#include "sdk/core/screen/ScreenUtility.h"

namespace game {

using namespace privacy_ui;
using engine::ui::ETextAnchor;
using engine::ui::UiBuilder;

std::string PrivacyWindowLayout::DefaultIconPath() {
    return (engine::Assets::Shared().Root() / DefaultIcon).string();
}

// Builds the whole tree under its own root, so that showing or hiding the root switches the
// complete layout. Texts start empty and are filled through the setters. The dim is created before
// the popup as its sibling, so that the popup draws over it.
PrivacyWindowLayout::PrivacyWindowLayout(engine::ui::RectTransform& safeArea, bool landscape) {
    _root = &UiBuilder::CreateRect(safeArea, landscape ? "Landscape" : "Portrait");
    _root->Stretch();
    // The dim takes every touch meant for the game under the window.
    engine::ui::Image& dim = UiBuilder::CreateImage(*_root, "Dim", kDim);
    RectOf(dim).Stretch();
    engine::ui::Image& popup = UiBuilder::CreateImage(*_root, "Popup", kPanel, {300, 500});
    _popup = &RectOf(popup);

    const float pad = landscape ? 18.0f : 16.0f;
    // The app's icon: the default picture until the window names another.
    _icon = &UiBuilder::CreateImage(*_popup, "Icon", kWhite, {52, 52});
    // A picture only: it must not catch touches.
    _icon->SetRaycastTarget(false);
    engine::ui::RectTransform& iconRect = RectOf(*_icon);
    // Landscape pins the icon to the popup's top left corner, portrait to the middle of its top
    // edge; the pivot follows the anchor so that the padding is measured from the icon's own edge.
    iconRect.SetAnchors({landscape ? 0.0f : 0.5f, 1.0f}, {landscape ? 0.0f : 0.5f, 1.0f});
    iconRect.SetPivot({landscape ? 0.0f : 0.5f, 1.0f});
    iconRect.SetAnchoredPosition({landscape ? pad : 0.0f, -pad});
    SetAppIcon(DefaultIconPath());

    _header = &UiBuilder::CreateText(*_popup, "Header", "", landscape ? 19.0f : 18.0f, {300, 30});
    _header->SetColor(kTitle);
    if (landscape) {
        engine::ui::RectTransform& h = RectOf(*_header);
        h.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        h.SetPivot({0.5f, 1.0f});
        // Level with the icon and to its right: with pad 18 the icon spans 18 to 70, the header
        // starts at 80 and both are 52 high.
        h.SetOffsetMin({pad + 62.0f, -pad - 52.0f});
        h.SetOffsetMax({-pad, -pad});
        _header->SetAlignment(ETextAnchor::MiddleLeft);
    } else {
        PlaceTop(RectOf(*_header), pad + 60.0f, 30.0f, pad);
    }

    _description = &UiBuilder::CreateText(*_popup, "Description", "", landscape ? 10.5f : 11.5f);
    _description->SetColor(kInk);
    _description->SetAlignment(ETextAnchor::UpperLeft);
    // Short windows leave the popup less height than the wording needs at its set size.
    _description->SetShrinkToFit(true);
    engine::ui::RectTransform& d = RectOf(*_description);
    d.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // The offsets keep the text clear of its neighbours. In portrait (pad 16) the header ends 16 +
    // 60 + 30 = 106 below the top and the text starts at 114; the links end 64 + 30 = 94 above the
    // bottom and the text stops at 104. Changing a row's height or place means changing these too.
    d.SetOffsetMin({pad, landscape ? 62.0f : 104.0f});
    d.SetOffsetMax({-pad, landscape ? -(pad + 62.0f) : -(pad + 98.0f)});

    // The label pointers are filled here, and the text setters use them without a check.
    engine::ui::Button& privacy = CreateLabelButton(*_popup, "PrivacyLink", kClear, "", 12.5f, kLink, &_privacyLabel);
    engine::ui::Button& terms = CreateLabelButton(*_popup, "TermsLink", kClear, "", 12.5f, kLink, &_termsLabel);
    _accept = &CreateLabelButton(*_popup, "AcceptButton", kGreen, "", 17.0f, kWhite, &_acceptLabel);
    if (landscape) {
        // The landscape row shares one line: the links take 30% of the width each and Continue the
        // last 38%. Portrait puts the links side by side above a full-width Continue.
        PlaceBottom(RectOf(privacy), pad, 36.0f, 0.0f, 0.3f, pad * 0.5f);
        PlaceBottom(RectOf(terms), pad, 36.0f, 0.3f, 0.6f, pad * 0.5f);
        PlaceBottom(RectOf(*_accept), pad, 40.0f, 0.62f, 1.0f, pad);
    } else {
        PlaceBottom(RectOf(privacy), 64.0f, 30.0f, 0.0f, 0.5f, pad * 0.5f);
        PlaceBottom(RectOf(terms), 64.0f, 30.0f, 0.5f, 1.0f, pad * 0.5f);
        PlaceBottom(RectOf(*_accept), pad, 42.0f, 0.0f, 1.0f, pad);
    }
    // The handlers capture this layout and only pass the press on; what a press does is up to
    // whoever listens to the view's events.
    privacy.OnClick().Subscribe([this] { PrivacyLinkClicked().Invoke(); }).AddTo(_subscriptions);
    terms.OnClick().Subscribe([this] { TermsLinkClicked().Invoke(); }).AddTo(_subscriptions);
    _accept->OnClick().Subscribe([this] { AcceptClicked().Invoke(); }).AddTo(_subscriptions);

    if (landscape) {
        widthRelativeToScreen = 0.86f;
        heightRelativeToScreen = 0.9f;
        maxWidth = 640;
        maxHeight = 0;
    } else {
        widthRelativeToScreen = 0.9f;
        heightRelativeToScreen = 0.66f;
        maxWidth = 420;
        maxHeight = 520;
    }
}

void PrivacyWindowLayout::SetHeader(const std::string& text) {
    _header->SetText(text);
}
void PrivacyWindowLayout::SetDescription(const std::string& text) {
    _description->SetText(text);
}
void PrivacyWindowLayout::SetPrivacyLinkText(const std::string& text) {
    _privacyLabel->SetText(text);
}
void PrivacyWindowLayout::SetTermsLinkText(const std::string& text) {
    _termsLabel->SetText(text);
}
void PrivacyWindowLayout::SetAcceptButtonText(const std::string& text) {
    _acceptLabel->SetText(text);
}
void PrivacyWindowLayout::SetAppIcon(const std::string& path) {
    // _iconPath holds the path asked for, not the one shown. An unreadable path that fell back to
    // the default icon is therefore not read again on a repeat call, while a call that ended
    // without any texture is tried again.
    if (path == _iconPath && _icon->GetSprite().texture) return;
    _iconPath = path;
    std::string error;
    std::shared_ptr<engine::Texture2D> texture = engine::Texture2D::LoadPng(path, error);
    // When the default itself was asked for, a second attempt at the same file is skipped.
    if (!texture && path != DefaultIconPath()) {
        engine::Log::Warning("[PrivacyWindow] The app icon {} cannot be read ({}); showing the default icon", path,
                             error);
        texture = engine::Texture2D::LoadPng(DefaultIconPath(), error);
    }
    if (!texture) {
        // Without a picture the icon is a plain green tile.
        engine::Log::Error("[PrivacyWindow] The default icon {} cannot be read: {}", DefaultIconPath(), error);
        _icon->SetSprite(engine::ui::Sprite{});
        _icon->SetColor(kGreen);
        return;
    }
    // A sprite over the whole texture.
    _icon->SetSprite(engine::ui::Sprite{std::move(texture)});
    // White leaves the picture's own colours and undoes the green tint of an earlier failure.
    _icon->SetColor(kWhite);
}
void PrivacyWindowLayout::SetShown(bool shown) {
    _root->GetGameObject().SetActive(shown);
}
bool PrivacyWindowLayout::IsShown() const {
    return _root->GetGameObject().ActiveSelf();
}
// Measures the root, which fills the safe area, and not the popup. The size is in canvas units.
float PrivacyWindowLayout::RectWidth() const {
    return _root->Size().x;
}
float PrivacyWindowLayout::RectHeight() const {
    return _root->Size().y;
}
void PrivacyWindowLayout::SetPopupSize(int width, int height) {
    _popup->SetSizeDelta({static_cast<float>(width), static_cast<float>(height)});
}

// --- The window

namespace {

// The texts record bound in the SDK, or the built-in one.
const sdk::PrivacyPolicyTexts& Texts() {
    static const sdk::PrivacyPolicyTexts builtIn = sdk::BuiltInPrivacyPolicyTexts();
    static std::shared_ptr<sdk::PrivacyPolicyTexts> bound;
    // Resolved anew on each call. The static pointer keeps the record alive behind the returned
    // reference, until a later call replaces it.
    bound = sdk::Quorlane::ServiceLocator().Resolve<sdk::PrivacyPolicyTexts>();
    return bound ? *bound : builtIn;
}

// Stands in where there is no scene to draw in, so that the factory still returns a window object.
class UnseenWindow final : public sdk::IPrivacyWindow {};

}  // namespace

// The order matters: the controller takes references to both layouts, and Relayout uses the
// controller, so it comes last. Without an orientation service the window is laid out just this
// once unless someone calls Relayout.
PrivacyWindow::PrivacyWindow(engine::Scene& scene, sdk::IPrivacyPolicyService& service) {
    _canvas = &CreateConstantCanvas(scene, CanvasName, SortingOrder);
    _canvasObject = engine::Ref<engine::GameObject>(_canvas->GetGameObject());
    _safeArea = &UiBuilder::CreateRect(_canvas->Rect(), "SafeArea");
    _safeArea->Stretch();
    _portrait = std::make_unique<PrivacyWindowLayout>(*_safeArea, false);
    _landscape = std::make_unique<PrivacyWindowLayout>(*_safeArea, true);
    _controller = std::make_unique<sdk::PrivacyPolicyController>(service, Texts(), *_portrait, *_landscape,
                                                                 PrivacyWindowLayout::DefaultIconPath());
    _screen = sdk::Quorlane::ServiceLocator().Resolve<sdk::IScreenOrientationService>();
    if (_screen) {
        _sizeSubscription = _screen->OnScreenSizeChanged().Add([this](int, int) { Relayout(); });
        _orientationSubscription = _screen->OnOrientationChanged().Add([this](sdk::Orientation) { Relayout(); });
    }
    Relayout();
}

// The screen handlers capture this window and are removed first. The controller goes before the
// canvas object, since it works on layouts whose elements live under that canvas.
PrivacyWindow::~PrivacyWindow() {
    if (_screen) {
        _screen->OnScreenSizeChanged().Remove(_sizeSubscription);
        _screen->OnOrientationChanged().Remove(_orientationSubscription);
    }
    _controller.reset();
    if (engine::GameObject* object = _canvasObject.Get()) object->Destroy();
}

void PrivacyWindow::Relayout() {
    // The canvas object can be gone before the window is; the raw canvas and rect pointers must
    // not be touched then.
    if (!_canvasObject.Get()) return;
    FitConstantCanvas(*_canvas);
    // Canvas units times the scale give pixels again: 360 units at a factor of 3 are 1080 pixels.
    // The insets are turned into anchor fractions against this size.
    const glm::vec2 screen = _canvas->Rect().Size() * _canvas->ScaleFactor();
    auto utility = sdk::Quorlane::ServiceLocator().Resolve<sdk::ScreenUtility>();
    const sdk::Insets insets = utility ? utility->GetScreenInsets() : sdk::Insets::Zero();
    const sdk::SafeAreaAnchors anchors = sdk::SafeAreaFrom(insets, screen.x, screen.y);
    _safeArea->SetAnchors({anchors.MinX, anchors.MinY}, {anchors.MaxX, anchors.MaxY});
    // A zero delta makes the rect exactly the area between its anchors. The controller then
    // receives its width in canvas units, not pixels.
    _safeArea->SetSizeDelta({0.0f, 0.0f});
    _controller->Layout(_safeArea->Size().x);
}

PrivacyWindowLayout* PrivacyWindow::Active() const {
    // The downcast holds because the controller was given these two layouts and no other views.
    return static_cast<PrivacyWindowLayout*>(_controller ? _controller->Active() : nullptr);
}

// The template name is read at registration, so a later change to the settings does not move the
// window to another name. The answer is copied into the factory.
void PrivacyWindow::RegisterTemplate(EConsentAnswer answer) {
    const std::string name = sdk::privacy::PrivacyPolicySettings::Instance().PrivacyPolicyTemplate;
    sdk::PrivacyWindowTemplates::Register(
        name, [answer](sdk::IPrivacyPolicyService& service) -> std::unique_ptr<sdk::IPrivacyWindow> {
            // Looked up when the window is created, because the SDK's object may not exist yet at
            // registration.
            engine::Scene* scene = PersistentScene();
            if (!scene) return std::make_unique<UnseenWindow>();
            auto window = std::make_unique<PrivacyWindow>(*scene, service);
            // Accept and Reject both press Continue, the popup's one answer button; the press runs
            // the same handlers as a player's tap.
            if (answer != EConsentAnswer::Ask)
                if (PrivacyWindowLayout* active = window->Active()) active->AcceptButton().Click();
            return window;
        });
}

}  // namespace game
