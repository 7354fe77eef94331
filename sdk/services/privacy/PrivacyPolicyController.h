#pragma once
// The privacy window's behaviour over its two layouts (portrait and landscape): which texts it
// shows, which layout fits the safe area, the popup's size and the three buttons. The layouts are
// drawn by the game's interface, which implements PrivacyWindowView.

#include "sdk/core/privacy/PrivacyPolicyTexts.h"
#include "sdk/core/screen/Insets.h"
#include "sdk/core/utils/Event.h"
#include "sdk/services/privacy/PrivacyPolicyService.h"

#include <climits>
#include <string>

namespace sdk {

class PrivacyWindowView {
public:
    virtual ~PrivacyWindowView() = default;

    int maxHeight = 0;
    int maxWidth = 0;
    float widthRelativeToScreen = 1.0f;
    float heightRelativeToScreen = 1.0f;
    // Below 1 means no limit.
    int MaxWidth() const { return maxWidth < 1 ? INT_MAX : maxWidth; }
    int MaxHeight() const { return maxHeight < 1 ? INT_MAX : maxHeight; }

    Event<>& AcceptClicked() { return _accept; }
    Event<>& PrivacyLinkClicked() { return _privacy; }
    Event<>& TermsLinkClicked() { return _terms; }

    virtual void SetHeader(const std::string& text) = 0;
    virtual void SetDescription(const std::string& text) = 0;
    virtual void SetPrivacyLinkText(const std::string& text) = 0;
    virtual void SetTermsLinkText(const std::string& text) = 0;
    virtual void SetAcceptButtonText(const std::string& text) = 0;
    virtual void SetAppIcon(const std::string& sprite) = 0;
    virtual void SetShown(bool shown) = 0;
    // The layout's own rectangle, in the window's units.
    virtual float RectWidth() const = 0;
    virtual float RectHeight() const = 0;
    virtual void SetPopupSize(int width, int height) = 0;

private:
    Event<> _accept, _privacy, _terms;
};

struct SafeAreaAnchors {
    float MinX = 0, MinY = 0, MaxX = 1, MaxY = 1;
    bool operator==(const SafeAreaAnchors&) const = default;
};

SafeAreaAnchors SafeAreaFrom(const Insets& insets, float screenWidth, float screenHeight);

// The description the window shows.
const std::string& PrivacyDescriptionFor(const PrivacyPolicyTexts& texts, bool tcfNeeded, bool gdprAccepted);

// The window's icon: the core settings' app icon (a picture under the SDK's settings folder,
// assets/sdk/) when the asset names one, else the template's default.
std::string AppIconFor(const std::string& defaultIcon);

class PrivacyPolicyController final : public IPrivacyWindow {
public:
    PrivacyPolicyController(IPrivacyPolicyService& service, const PrivacyPolicyTexts& texts,
                            PrivacyWindowView& portrait, PrivacyWindowView& landscape, const std::string& defaultIcon,
                            int landscapeStartWidth = 481);
    ~PrivacyPolicyController() override;

    // Chooses and sizes the layout for a safe area this wide.
    void Layout(float safeAreaWidth);
    PrivacyWindowView* Active() const { return _active; }

    // The buttons' handlers.
    void Accept();

private:
    void Listen(PrivacyWindowView& view);
    void Unlisten(PrivacyWindowView& view);
    void Resize(PrivacyWindowView& view);

    IPrivacyPolicyService& _service;
    PrivacyWindowView& _portrait;
    PrivacyWindowView& _landscape;
    int _landscapeStartWidth;
    PrivacyWindowView* _active = nullptr;
    std::uint64_t _ids[3] = {0, 0, 0};
};

}  // namespace sdk
