/*
 * Fills both window layouts with the same texts, then shows and listens to at most one of them.
 * Construction leaves both hidden; the first Layout call makes one visible, and later calls resize
 * it or switch to the other. Clicks on the active layout go straight to the privacy service, which
 * stores the acceptance or opens a page. Both views are held by reference, so they must outlive
 * the controller.
 */
#include "sdk/services/privacy/PrivacyPolicyController.h"

#include "sdk/core/settings/CoreModuleSettings.h"
#include "sdk/core/settings/SettingsAssets.h"

#include <cmath>
#include <filesystem>

namespace sdk {

SafeAreaAnchors SafeAreaFrom(const Insets& insets, float w, float h) {
    if (w <= 0 || h <= 0) return {};
    // Insets become fractions of the screen, with Y counted from the bottom: on a 1000 by 2000
    // screen, Left 50 and Top 100 give MinX 0.05 and MaxY 0.95.
    return {std::fabs(insets.Left / w), std::fabs(insets.Bottom / h), 1.0f - std::fabs(insets.Right / w),
            1.0f - std::fabs(insets.Top / h)};
}

// The result is a reference into texts, so texts must outlive its use.
const std::string& PrivacyDescriptionFor(const PrivacyPolicyTexts& texts, bool tcfNeeded, bool gdprAccepted) {
    if (!tcfNeeded) return texts.DefaultDescription;
    return gdprAccepted ? texts.DefaultToTcfDescription : texts.TcfDescription;
}

std::string AppIconFor(const std::string& defaultIcon) {
    if (!CoreModuleSettings::DoesInstanceExist()) return defaultIcon;
    const std::string& icon = CoreModuleSettings::Instance().AppIcon;
    if (icon.empty()) return defaultIcon;
    return (std::filesystem::path(SettingsAssets::Root()) / "sdk" / icon).string();
}

PrivacyPolicyController::PrivacyPolicyController(IPrivacyPolicyService& service, const PrivacyPolicyTexts& texts,
                                                 PrivacyWindowView& portrait, PrivacyWindowView& landscape,
                                                 const std::string& defaultIcon, int landscapeStartWidth)
    : _service(service), _portrait(portrait), _landscape(landscape), _landscapeStartWidth(landscapeStartWidth) {
    const std::string icon = AppIconFor(defaultIcon);
    const std::string& description = PrivacyDescriptionFor(texts, service.IsTcfGdprNeeded(), service.IsGdprAccepted());
    for (PrivacyWindowView* v : {&_portrait, &_landscape}) {
        v->SetHeader(texts.Header);
        v->SetDescription(description);
        v->SetPrivacyLinkText(texts.PrivacyPolicyLinkText);
        v->SetTermsLinkText(texts.TermsOfUseLinkText);
        v->SetAcceptButtonText(texts.AcceptButton);
        v->SetAppIcon(icon);
        v->SetShown(false);
    }
}

PrivacyPolicyController::~PrivacyPolicyController() {
    // The handlers capture this, so they must not stay in a view that outlives the controller.
    if (_active) Unlisten(*_active);
}

void PrivacyPolicyController::Layout(float safeAreaWidth) {
    PrivacyWindowView& chosen = safeAreaWidth < static_cast<float>(_landscapeStartWidth) ? _portrait : _landscape;
    // Listening again here would add a second set of handlers and lose the ids of the first.
    if (_active == &chosen) {
        Resize(chosen);
        return;
    }
    if (_active) {
        Unlisten(*_active);
        _active->SetShown(false);
    }
    _active = &chosen;
    Resize(chosen);
    chosen.SetShown(true);
    Listen(chosen);
}

void PrivacyPolicyController::Resize(PrivacyWindowView& view) {
    // A rectangle 1000 wide at 0.9 with a maximum of 800 gives 800; with no maximum it gives 900.
    // Fractions of a unit are cut off.
    const float w = std::min(view.RectWidth() * view.widthRelativeToScreen, static_cast<float>(view.MaxWidth()));
    const float h = std::min(view.RectHeight() * view.heightRelativeToScreen, static_cast<float>(view.MaxHeight()));
    view.SetPopupSize(static_cast<int>(w), static_cast<int>(h));
}

void PrivacyPolicyController::Accept() {
    if (_service.IsTcfGdprNeeded()) _service.AcceptTcfPrivacyPolicy();
    _service.AcceptPrivacyPolicy();
}

void PrivacyPolicyController::Listen(PrivacyWindowView& view) {
    // _ids has room for one view's handlers, so the old view must be unlistened before these lines
    // overwrite them.
    _ids[0] = view.AcceptClicked().Add([this] { Accept(); });
    _ids[1] = view.PrivacyLinkClicked().Add([this] { _service.OpenPrivacyPolicyLink(); });
    _ids[2] = view.TermsLinkClicked().Add([this] { _service.OpenTermsOfUseLink(); });
}

void PrivacyPolicyController::Unlisten(PrivacyWindowView& view) {
    view.AcceptClicked().Remove(_ids[0]);
    view.PrivacyLinkClicked().Remove(_ids[1]);
    view.TermsLinkClicked().Remove(_ids[2]);
}

}  // namespace sdk
