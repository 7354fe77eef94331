#pragma once
// The texts of the privacy window. Blank texts are logged as errors but kept, so a designer sees
// the gap instead of a silently missing line; the default-to-TCF description falls back to the
// TCF description.

#include <string>

namespace sdk {

class PrivacyPolicyTexts {
public:
    PrivacyPolicyTexts() = default;
    PrivacyPolicyTexts(std::string header, std::string defaultDescription, std::string tcfDescription,
                       std::string privacyPolicyLinkText, std::string termsOfUseLinkText, std::string acceptButton,
                       std::string defaultToTcfDescription);

    void FillTexts(std::string header, std::string defaultDescription, std::string tcfDescription,
                   std::string privacyPolicyLinkText, std::string termsOfUseLinkText, std::string acceptButton,
                   std::string defaultToTcfDescription);
    // A missing record is ignored.
    void FillTexts(const PrivacyPolicyTexts* other);

    std::string Header;
    std::string DefaultDescription;
    std::string TcfDescription;
    std::string DefaultToTcfDescription;
    std::string PrivacyPolicyLinkText;
    std::string TermsOfUseLinkText;
    std::string AcceptButton;
};

}  // namespace sdk
