/*
 * Fills the privacy window's texts from two directions: Read loads them from the settings, and
 * SetPrivacyPolicyTexts replaces them at run time. The override goes through FillTexts, which logs
 * blank texts, while Read assigns the fields directly and logs nothing itself.
 */
#include "sdk/core/privacy/PrivacyPolicySettings.h"

#include "sdk/core/Quorlane.h"

namespace sdk {

void PrivacyPolicySettings::SetPrivacyPolicyTexts(const PrivacyPolicyTexts* texts) {
    if (texts == nullptr) {
        Quorlane::Logger().LogError("Texts overrides object is null!");
        return;
    }
    // Replaces the whole set rather than merging it, so a blank header in the override also
    // replaces the loaded one.
    _texts.FillTexts(texts);
}

void PrivacyPolicySettings::Read(SettingsReader& reader) {
    // These start empty, so a field the reader leaves untouched ends up as an empty text, not as
    // the previous one.
    std::string header, defaultDescription, tcfDescription, defaultToTcf, privacyLink, termsLink, accept;
    reader.Field("Header", header);
    reader.Field("DefaultDescription", defaultDescription);
    reader.Field("TcfDescription", tcfDescription);
    reader.Field("DefaultToTcfDescription", defaultToTcf);
    reader.Field("PrivacyPolicyLinkText", privacyLink);
    reader.Field("TermsOfUseLinkText", termsLink);
    reader.Field("AcceptButton", accept);
    _texts.Header = header;
    _texts.DefaultDescription = defaultDescription;
    _texts.TcfDescription = tcfDescription;
    _texts.DefaultToTcfDescription = defaultToTcf.empty() ? tcfDescription : defaultToTcf;
    _texts.PrivacyPolicyLinkText = privacyLink;
    _texts.TermsOfUseLinkText = termsLink;
    _texts.AcceptButton = accept;
}

}  // namespace sdk
