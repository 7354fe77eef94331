#pragma once
// The core's privacy-window settings inside the root SDK settings: the window's texts, which
// the game may override at run time.

#include "sdk/core/privacy/PrivacyPolicyTexts.h"
#include "sdk/core/settings/SettingsReader.h"

namespace sdk {

class PrivacyPolicySettings {
public:
    const PrivacyPolicyTexts& Texts() const { return _texts; }
    // A missing record logs "Texts overrides object is null!" and changes nothing.
    void SetPrivacyPolicyTexts(const PrivacyPolicyTexts* texts);

    void Read(SettingsReader& reader);

private:
    PrivacyPolicyTexts _texts;
};

}  // namespace sdk
