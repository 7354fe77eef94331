/*
 * Connects the settings panel to the haptics, ads, consent, privacy and support services. The
 * constructor fills empty hooks with the SDK's. Initialize settles the vibration preference,
 * pushes it to the view and the haptics, then subscribes to the panel's values and clicks. Changes
 * of IsOpened and consent updates both go through ConsentRefresh, which resets the privacy link
 * and the column. Dispose drops the subscriptions and the consent handler.
 */
#include "ui/screens/UiSettingsController.h"

#include "core/config/EAdsBlocker.h"
#include "core/config/EIapProduct.h"
#include "core/config/LinksConfig.h"
#include "core/config/TapticConfig.h"
#include "core/profile/GameProfile.h"
#include "core/utils/Logger.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/IPrefs.h"
#include "engine/platform/SupportQuery.h"
#include "hero/taptic/ITapticController.h"
#include "sdk/core/Quorlane.h"
#include "sdk/core/app/IWebPresenter.h"
#include "sdk/services/consent/IConsentManager.h"
#include "sdk/services/privacy/PrivacyPolicyService.h"
#include "services/IAdsManager.h"
#include "ui/screens/IUiSettings.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

namespace {

// The panel's vibration switch reads and writes the same key, so the two must change together.
constexpr const char* kVibroKey = "Vibro";

}  // namespace

UiSettingsController::UiSettingsController(Collaborators c) : _c(std::move(c)) {
    // With no haptics config the default is off.
    _defaultVibro = _c.tapticConfig && _c.tapticConfig->IsDefaultEnabled ? 1 : 0;
    Privacy& p = _c.privacy;
    if (!p.isConsentFormAvailable)
        p.isConsentFormAvailable = [] { return sdk::QuorlanePrivacyPolicy::IsConsentFormAvailable(); };
    if (!p.showUpdateConsentForm) p.showUpdateConsentForm = [] { sdk::QuorlanePrivacyPolicy::ShowUpdateConsentForm(); };
    if (!p.showPrivacyPolicy) p.showPrivacyPolicy = [] { sdk::QuorlanePrivacyPolicy::ShowPrivacyPolicy(); };
    if (!p.showTermsOfUse) p.showTermsOfUse = [] { sdk::QuorlanePrivacyPolicy::ShowTermsOfUse(); };
    if (!_c.device) _c.device = [] { return engine::DeviceInfo::Current(); };
}

bool UiSettingsController::IsConsentFormAvailable() const {
    return _c.privacy.isConsentFormAvailable();
}

void UiSettingsController::Initialize() {
    if (!_c.view) return;
    if (!_c.consent && _c.resolveConsent) _c.consent = sdk::Quorlane::ServiceLocator().Resolve<sdk::IConsentManager>();
    Logger::Log(EModule::Consent, fmt::format("IsConsentFormAvailable={} | consentManager: {}",
                                              IsConsentFormAvailable(), _c.consent != nullptr));
    if (_c.consent) _consentHandler = _c.consent->OnConsentStatusUpdate().Add([this] { ConsentRefresh(); });

    const int stored = _c.prefs ? _c.prefs->GetInt(kVibroKey, _defaultVibro) : _defaultVibro;
    const bool on = stored == 1;
    // The panel reads this key at its first opening with a fallback of 1. Writing the settled
    // value now keeps a default of 0 from turning into on there, and it also turns an odd stored
    // value such as 2 into 0.
    if (_c.prefs) _c.prefs->SetInt(kVibroKey, on ? 1 : 0);
    _c.view->VibroSetting().SetValue(on);
    _c.view->SetVibroActive(on);
    if (_c.haptics) _c.haptics->SetActive(on);

    _c.view->VibroSetting()
        .Subscribe([this](bool value) {
            if (_c.haptics) _c.haptics->SetActive(value);
        })
        .AddTo(_subscriptions);
    _c.view->IsOpened()
        .Subscribe([this](bool open) {
            if (_c.ads) _c.ads->AddRemoveBlocker(EAdsBlocker::Settings, open);
            ConsentRefresh();
        })
        .AddTo(_subscriptions);

    _c.view->SetVersion(engine::DeviceInfo::AppVersionText);
    _c.view->SetPrivacySettingsActive(IsConsentFormAvailable());

    _c.view->OnPrivacySettingsButtonClick()
        .Subscribe([this] { _c.privacy.showUpdateConsentForm(); })
        .AddTo(_subscriptions);
    _c.view->OnPrivacyButtonClick().Subscribe([this] { _c.privacy.showPrivacyPolicy(); }).AddTo(_subscriptions);
    _c.view->OnTermsOfUseButtonClick().Subscribe([this] { _c.privacy.showTermsOfUse(); }).AddTo(_subscriptions);
    _c.view->OnSupportButtonClick()
        .Subscribe([this] {
            // The presenter is chosen at press time, so the SDK's need not exist yet when
            // Initialize runs.
            std::shared_ptr<sdk::IWebPresenter> web = _c.web ? _c.web : sdk::Quorlane::WebPresenter();
            if (web) web->ShowPage(SupportUrl());
        })
        .AddTo(_subscriptions);
}

void UiSettingsController::Dispose() {
    _subscriptions.Dispose();
    // The consent handler is not part of _subscriptions, so it is removed by the id that Add
    // returned. Resetting the id makes a second Dispose skip this step.
    if (_c.consent && _consentHandler) _c.consent->OnConsentStatusUpdate().Remove(*_consentHandler);
    _consentHandler.reset();
}

void UiSettingsController::ConsentRefresh() {
    Logger::Log(EModule::Consent,
                fmt::format("OnConsentStatusUpdated: IsConsentFormAvailable={}", IsConsentFormAvailable()));
    // The link's state must be set before the column is laid out, because RefreshButtons places
    // only the links active at that moment.
    _c.view->SetPrivacySettingsActive(IsConsentFormAvailable());
    _c.view->RefreshButtons();
}

// Without a profile, offer or product list the purchase flags keep their defaults, and without
// links the result is the query alone.
std::string UiSettingsController::SupportUrl() const {
    engine::SupportPurchases purchases;
    if (_c.profile && _c.profile->Offer && _c.profile->Offer->BoughtProducts) {
        const auto& bought = *_c.profile->Offer->BoughtProducts;
        auto has = [&](EIapProduct p) { return std::find(bought.begin(), bought.end(), p) != bought.end(); };
        purchases.noAds = has(EIapProduct::NoAds);
        purchases.cyberPack = has(EIapProduct::ShopCyberOffer);
        // Either popup offer counts: owning just PopupDiscountCyberOffer sets this flag and leaves
        // cyberPack false.
        purchases.cyberPackOffer = has(EIapProduct::PopupCyberOffer) || has(EIapProduct::PopupDiscountCyberOffer);
    }
    const std::string base = _c.links ? _c.links->SupportUrlAndroid : std::string();
    return base + engine::SupportQuery(_c.device(), purchases);
}

}  // namespace game
