#pragma once
// The SDK's privacy service as the privacy window sees it: whether the TCF wording is needed and
// whether the policy was accepted are a test's to set; every button's call is kept in order
// ("accept", "tcf", "privacy", "terms").

#include "sdk/services/privacy/PrivacyPolicyService.h"

#include <string>
#include <vector>

namespace game::testing {

class FakePrivacyPolicyService final : public sdk::IPrivacyPolicyService {
public:
    std::string PrivacyPolicyLink() const override { return privacyLink; }
    std::string TermsOfUseLink() const override { return termsLink; }
    bool IsGdprAccepted() const override { return gdprAccepted; }
    bool IsTcfGdprAccepted() const override { return tcfAccepted; }
    bool IsTcfGdprNeeded() const override { return tcfNeeded; }
    engine::Routine InitializeGDPR() override { co_return; }
    void AcceptPrivacyPolicy() override { calls.push_back("accept"); }
    void OpenPrivacyPolicyLink() override { calls.push_back("privacy"); }
    void OpenTermsOfUseLink() override { calls.push_back("terms"); }
    void AcceptTcfPrivacyPolicy() override { calls.push_back("tcf"); }

    std::string privacyLink;
    std::string termsLink;
    bool gdprAccepted = false;
    bool tcfAccepted = false;
    bool tcfNeeded = false;
    std::vector<std::string> calls;
};

}  // namespace game::testing
