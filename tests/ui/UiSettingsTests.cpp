// The settings panel and its controller: the vibration preference from the haptics default to the
// switch and back, the ads blocker held exactly while open, the consent refresh, and the support
// page's address. The panel is the real one from its layout; SDK services are stand-ins.

#include "core/config/EAdsBlocker.h"
#include "core/config/LinksConfig.h"
#include "core/config/TapticConfig.h"
#include "core/profile/GameProfile.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/MemoryPrefs.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "hero/taptic/ITapticController.h"
#include "sdk/core/app/IWebPresenter.h"
#include "sdk/services/consent/IConsentManager.h"
#include "services/IAdsManager.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"
#include "ui/screens/UiSettingsBase.h"
#include "ui/screens/UiSettingsButton.h"
#include "ui/screens/UiSettingsController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game {
namespace {

// Runs the settings controller against a built panel without a display, and reads the outcome from
// recording fakes, in-memory preferences and the panel's own parts. The fixture holds the
// collaborators by value and lends them to the controller through pointers that own nothing, so
// they must outlive it. A test builds the panel, sets the profile, preferences or flags that
// start-up is to see, and then calls Start, which creates and initializes the controller. After
// that it opens the panel, clicks or raises a consent event. The panel tests run on both variants,
// while the support address tests use the one without a sound switch.
template <typename T>
std::shared_ptr<T> NonOwning(T* p) {
    // The aliasing constructor with an empty owner gives a pointer without a control block: it
    // never deletes, and a weak pointer taken from it is expired at once. The object has to
    // outlive all copies.
    return std::shared_ptr<T>(std::shared_ptr<void>(), p);
}

class Haptics final : public ITapticController {
public:
    void SetActive(bool state) override { states.push_back(state); }
    // Keeps the calls in order, so front is the first state applied and back the current one. Both
    // need at least one call, which the tests expect from the controller's start.
    std::vector<bool> states;
};

class Ads final : public IAdsManager {
public:
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsPlaying() const override { return playing; }
    void AddRemoveBlocker(EAdsBlocker blocker, bool add) override { calls.emplace_back(blocker, add); }
    engine::rx::ReactiveProperty<bool> playing{false};
    // Calls are kept in order rather than reduced to a flag, so a doubled or missing request shows
    // in the size.
    std::vector<std::pair<EAdsBlocker, bool>> calls;
};

class Consent final : public sdk::IConsentManager {
public:
    sdk::Event<>& OnConsentStatusUpdate() override { return update; }
    sdk::Event<>& OnConsentFormShowed() override { return showed; }
    sdk::Event<>& OnConsentFormClosed() override { return closed; }
    std::string_view PluginVersion() const override { return "test"; }
    bool IsUserConsentRequired() const override { return true; }
    bool IsUserConsentMutable() const override { return true; }
    bool IsConsentFormAvailable() const override { return true; }
    bool IsPrivacySettingsAvailable() const override { return true; }
    engine::Routine Initialize() override { return {}; }
    engine::Routine LoadConsentForm() override { return {}; }
    engine::Routine ShowInitialConsentForm() override { return {}; }
    void TryShowUpdateConsentForm() override {}
    void ResetConsentStatus() override {}
    // The events are plain members, so a test raises one itself with Invoke.
    sdk::Event<> update, showed, closed;
};

class Web final : public sdk::IWebPresenter {
public:
    // Copies the address into a string of its own, since a view may point into a temporary that is
    // gone when the test compares.
    void ShowPage(std::string_view url) override { pages.emplace_back(url); }
    std::vector<std::string> pages;
};

class SettingsFixture : public ::testing::Test {
protected:
    SettingsFixture() : ui(pump.App(), nullptr, nullptr, nullptr) {
        ui.SetHeadlessScreenSize({540, 960});
        links.SupportUrlAndroid = "https://mowland.example/support";
        // The spaces and the ampersand are there for the encoding: a raw & would end the devname
        // value early. The brackets in OsVersion serve the same end.
        device.ModelName = "ACME Mower & Co 3000";
        device.OsVersion = "Linux 6.1 (Debian 12)";
        device.AppVersion = "0.1.0";
    }
    // True builds the V16 panel, which has a sound switch, and false the V15 panel, which has
    // none. Call it before Start, which lends this panel to the controller.
    void BuildPanel(bool withSound) {
        if (withSound)
            panel = UiSettingsV16::Build(pump.TestScene());
        else
            panel = UiSettingsV15::Build(pump.TestScene());
        ASSERT_NE(panel, nullptr);
        // The panel and the controller share one store, so a value written by either is what the
        // test reads back.
        panel->SetPrefs(&prefs);
    }
    // Whatever start-up should see, such as a stored preference, bought products or formAvailable,
    // has to be set before this call, because Initialize runs inside it.
    void Start(bool defaultOn) {
        taptic.IsDefaultEnabled = defaultOn;
        UiSettingsController::Collaborators c;
        c.view = NonOwning<IUiSettings>(panel);
        c.haptics = NonOwning<ITapticController>(&haptics);
        c.tapticConfig = NonOwning(&taptic);
        c.profile = NonOwning(&profile);
        c.links = NonOwning(&links);
        c.ads = NonOwning<IAdsManager>(&ads);
        c.prefs = NonOwning<engine::IPrefs>(&prefs);
        c.consent = NonOwning<sdk::IConsentManager>(&consent);
        c.web = NonOwning<sdk::IWebPresenter>(&web);
        // The callbacks capture the fixture, not the values, so a test can change formAvailable
        // after Start and the next refresh sees the new answer.
        c.privacy.isConsentFormAvailable = [this] { return formAvailable; };
        c.privacy.showUpdateConsentForm = [this] { ++consentForms; };
        c.privacy.showPrivacyPolicy = [this] { ++policies; };
        c.privacy.showTermsOfUse = [this] { ++terms; };
        c.device = [this] { return device; };
        controller = std::make_unique<UiSettingsController>(std::move(c));
        controller->Initialize();
    }
    // Reads the link's own flag, which tells its state even while the panel around it is closed.
    bool PrivacySettingsShown() const { return panel->GetParts().privacySettings->GetGameObject().ActiveSelf(); }

    // The order of declaration matters: pump is built before ui, whose constructor takes
    // pump.App(), and controller comes last, so it is destroyed first, while everything it borrows
    // still exists.
    engine::testing::FramePump pump;
    engine::ui::UiSystem ui;
    engine::MemoryPrefs prefs;
    UiSettingsBase* panel = nullptr;
    Haptics haptics;
    TapticConfig taptic;
    GameProfile profile;
    LinksConfig links;
    Ads ads;
    Consent consent;
    Web web;
    engine::DeviceInfo device;
    bool formAvailable = false;
    int consentForms = 0, policies = 0, terms = 0;
    std::unique_ptr<UiSettingsController> controller;
};

class Settings : public SettingsFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(Settings, AFirstLaunchWithTheDefaultOffStoresZeroAndTurnsHapticsOff) {
    BuildPanel(GetParam());
    Start(false);
    // The fallback -1 tells a missing key from a stored 0.
    EXPECT_EQ(prefs.GetInt("Vibro", -1), 0);
    // The first call is checked as well as the last, so haptics may not be switched on even
    // briefly during start.
    EXPECT_EQ(haptics.states.front(), false);
    EXPECT_FALSE(haptics.states.back());
    // The panel's binding at its first opening keeps the stored value.
    panel->Open();
    pump.Pump(2);
    EXPECT_FALSE(panel->GetParts().vibro->State.Value());
    EXPECT_EQ(prefs.GetInt("Vibro", -1), 0);
    EXPECT_FALSE(haptics.states.back());
}

TEST_P(Settings, AStoredValueOtherThanOneBecomesZero) {
    // With the default on, falling back to it would store 1 and keeping the value would leave 5,
    // so a result of 0 can only come from the stored value being normalized.
    prefs.SetInt("Vibro", 5);
    BuildPanel(GetParam());
    Start(true);
    EXPECT_EQ(prefs.GetInt("Vibro", -1), 0);
    EXPECT_FALSE(haptics.states.back());
}

TEST_P(Settings, TheSwitchTurnsHapticsAndIsStored) {
    BuildPanel(GetParam());
    Start(true);
    EXPECT_TRUE(haptics.states.back());
    panel->Open();
    pump.Pump(2);
    panel->GetParts().vibro->GetButton()->Click();
    EXPECT_FALSE(haptics.states.back());
    EXPECT_EQ(prefs.GetInt("Vibro", -1), 0);
    // The switch is dimmed to 0.7 when off and fully opaque when on.
    EXPECT_FLOAT_EQ(panel->GetParts().vibro->Alpha(), 0.7f);
    panel->GetParts().vibro->GetButton()->Click();
    EXPECT_TRUE(haptics.states.back());
    EXPECT_EQ(prefs.GetInt("Vibro", -1), 1);
    EXPECT_FLOAT_EQ(panel->GetParts().vibro->Alpha(), 1.0f);
}

TEST_P(Settings, TheSettingsBlockerIsHeldExactlyWhileOpen) {
    BuildPanel(GetParam());
    Start(true);
    using Call = std::pair<EAdsBlocker, bool>;
    // Initialize reports the closed state once, as a release. Comparing the whole list also rules
    // out further calls.
    EXPECT_EQ(ads.calls, (std::vector<Call>{{EAdsBlocker::Settings, false}}));
    panel->Open();
    pump.Pump(1);
    EXPECT_TRUE(panel->IsOpened().Value());
    EXPECT_EQ(ads.calls.back(), (Call{EAdsBlocker::Settings, true}));
    panel->GetParts().close->Click();
    EXPECT_FALSE(panel->IsOpened().Value());
    EXPECT_EQ(ads.calls.back(), (Call{EAdsBlocker::Settings, false}));
    // One release at start, one hold on opening and one release on closing make three.
    EXPECT_EQ(ads.calls.size(), 3u);
}

TEST_P(Settings, AConsentUpdateWhileClosedRefreshesThePrivacyLink) {
    BuildPanel(GetParam());
    Start(true);
    EXPECT_FALSE(PrivacySettingsShown());
    formAvailable = true;
    // The panel has not been opened yet, so the link can only change through the consent event.
    consent.update.Invoke();
    EXPECT_TRUE(PrivacySettingsShown());
    // The column closes up without the hidden link: the first shown link sits at the top.
    formAvailable = false;
    consent.update.Invoke();
    EXPECT_FALSE(PrivacySettingsShown());
    auto* policy = panel->GetParts().privacyPolicy->GetGameObject().GetComponent<engine::ui::RectTransform>();
    EXPECT_FLOAT_EQ(policy->AnchoredPosition().y, 0.0f);
    // The form is made available again after Dispose, so a handler still subscribed would show the
    // link and fail the last check.
    controller->Dispose();
    formAvailable = true;
    consent.update.Invoke();
    EXPECT_FALSE(PrivacySettingsShown());  // no longer listened to
}

TEST_P(Settings, TheLinksReachTheirPages) {
    BuildPanel(GetParam());
    // Set before Start, so the link is there from the beginning without a consent event.
    formAvailable = true;
    Start(true);
    panel->Open();
    pump.Pump(1);
    panel->GetParts().privacySettings->Click();
    panel->GetParts().privacyPolicy->Click();
    panel->GetParts().termsOfUse->Click();
    panel->GetParts().support->Click();
    EXPECT_EQ(consentForms, 1);
    EXPECT_EQ(policies, 1);
    EXPECT_EQ(terms, 1);
    ASSERT_EQ(web.pages.size(), 1u);
    // Only the hand-over to the web page is checked here; SaysWhatWasBought compares the exact
    // text.
    EXPECT_EQ(web.pages[0], controller->SupportUrl());
    EXPECT_EQ(panel->GetParts().version->GetText(), engine::DeviceInfo::AppVersionText);
}

TEST_P(Settings, TheSoundSwitchIsStoredInTheSecondVariantOnly) {
    const bool withSound = GetParam();
    BuildPanel(withSound);
    Start(true);
    panel->Open();
    pump.Pump(2);
    EXPECT_EQ(panel->GetParts().sound != nullptr, withSound);
    // The variant without the switch must not create the key, and the test has to leave here
    // because the lines below dereference sound.
    if (!withSound) {
        EXPECT_FALSE(prefs.HasKey("Sound"));
        return;
    }
    // The test has not written this key, so the 1 is there before the first click.
    EXPECT_EQ(prefs.GetInt("Sound", -1), 1);
    panel->GetParts().sound->GetButton()->Click();
    EXPECT_EQ(prefs.GetInt("Sound", -1), 0);
    EXPECT_TRUE(haptics.states.back());  // sound switches nothing else
}

INSTANTIATE_TEST_SUITE_P(Variants, Settings, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "WithIap" : "Simple"); });

struct QueryCase {
    std::string name;
    std::vector<EIapProduct> bought;
    std::string noads, cyberpack, cyberpackoffer;
};

class SupportQuery : public SettingsFixture, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(SupportQuery, SaysWhatWasBought) {
    const QueryCase& p = GetParam();
    BuildPanel(false);
    // The purchases go into the profile before Start, and the address is asked for afterwards.
    profile.Offer->BoughtProducts = p.bought;
    Start(true);
    // The whole address is compared, so the order of the fields and the encoding count too: a
    // space becomes %20, & becomes %26 and the brackets %28 and %29, while dots stay.
    const std::string expected =
        "https://mowland.example/support?devname=ACME%20Mower%20%26%20Co%203000"
        "&osver=Linux%206.1%20%28Debian%2012%29&appver=0.1.0&noads=" +
        p.noads + "&cyberpack=" + p.cyberpack + "&cyberpackoffer=" + p.cyberpackoffer;
    EXPECT_EQ(controller->SupportUrl(), expected);
}

// The popup pack and its discounted form both answer yes to cyberpackoffer, while cyberpack
// follows the shop pack alone. The names contain spaces, which gtest does not accept, so CaseName
// converts them.
INSTANTIATE_TEST_SUITE_P(
    Purchases, SupportQuery,
    ::testing::Values(QueryCase{"nothing", {}, "no", "no", "no"},
                      QueryCase{"no ads", {EIapProduct::NoAds}, "yes", "no", "no"},
                      QueryCase{"shop pack", {EIapProduct::ShopCyberOffer}, "no", "yes", "no"},
                      QueryCase{"popup pack", {EIapProduct::PopupCyberOffer}, "no", "no", "yes"},
                      QueryCase{"discounted popup alone", {EIapProduct::PopupDiscountCyberOffer}, "no", "no", "yes"},
                      QueryCase{"all",
                                {EIapProduct::NoAds, EIapProduct::ShopCyberOffer, EIapProduct::PopupDiscountCyberOffer},
                                "yes",
                                "yes",
                                "yes"}),
    [](const auto& info) { return engine::testing::CaseName(info.param.name); });

}  // namespace
}  // namespace game
