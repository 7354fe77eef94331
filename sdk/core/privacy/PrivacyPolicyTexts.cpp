/*
 * Checks and stores the window's texts. The constructor and the pointer overload both end in the
 * seven-string FillTexts, so the blank checks and the fallback live in one place. A blank text
 * costs one logged error and never stops the others from being stored.
 */
#include "sdk/core/privacy/PrivacyPolicyTexts.h"

#include "sdk/core/Quorlane.h"

namespace sdk {
namespace {
bool IsBlank(const std::string& text) {
    // An empty string has no such character either, so it counts as blank just like one of spaces
    // or line breaks.
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The argument name goes into the message, so the log tells which text is blank.
void CheckText(const std::string& text, const char* argument) {
    if (IsBlank(text)) Quorlane::Logger().LogError(std::string("Invalid text! Argument: ") + argument);
}
}  // namespace

PrivacyPolicyTexts::PrivacyPolicyTexts(std::string header, std::string defaultDescription, std::string tcfDescription,
                                       std::string privacyPolicyLinkText, std::string termsOfUseLinkText,
                                       std::string acceptButton, std::string defaultToTcfDescription) {
    FillTexts(std::move(header), std::move(defaultDescription), std::move(tcfDescription),
              std::move(privacyPolicyLinkText), std::move(termsOfUseLinkText), std::move(acceptButton),
              std::move(defaultToTcfDescription));
}

void PrivacyPolicyTexts::FillTexts(std::string header, std::string defaultDescription, std::string tcfDescription,
                                   std::string privacyPolicyLinkText, std::string termsOfUseLinkText,
                                   std::string acceptButton, std::string defaultToTcfDescription) {
    // The checks must run before the moves below, which leave the parameters with unspecified
    // contents. The default-to-TCF description is not checked, because it may be left blank.
    CheckText(header, "header");
    CheckText(defaultDescription, "defaultDescription");
    CheckText(tcfDescription, "tcfDescription");
    CheckText(privacyPolicyLinkText, "privacyPolicyLinkText");
    CheckText(termsOfUseLinkText, "termsOfUseLinkText");
    CheckText(acceptButton, "acceptButton");
    Header = std::move(header);
    DefaultDescription = std::move(defaultDescription);
    TcfDescription = std::move(tcfDescription);
    PrivacyPolicyLinkText = std::move(privacyPolicyLinkText);
    TermsOfUseLinkText = std::move(termsOfUseLinkText);
    AcceptButton = std::move(acceptButton);
    // Reads the member TcfDescription, as the parameter was moved from above; it must therefore be
    // assigned first. With "A" as the TCF description and "  " here, both members become "A".
    DefaultToTcfDescription = IsBlank(defaultToTcfDescription) ? TcfDescription : std::move(defaultToTcfDescription);
}

void PrivacyPolicyTexts::FillTexts(const PrivacyPolicyTexts* other) {
    if (other == nullptr) return;
    // The strings are passed by value, so the other record stays unchanged, and passing this same
    // object works too.
    FillTexts(other->Header, other->DefaultDescription, other->TcfDescription, other->PrivacyPolicyLinkText,
              other->TermsOfUseLinkText, other->AcceptButton, other->DefaultToTcfDescription);
}

}  // namespace sdk
