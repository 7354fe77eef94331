/*
 * Drives the privacy start-up from the first frame to the player's tap, with a fake consent
 * manager and a window built by the fixture in place of the real ones. A test sets the stored
 * acceptances and the consent flags, binds the manager if it wants one, starts the sequence and
 * pumps frames until the window is up. The window factory and the consent fake write to one shared
 * journal, so the order of window, close and consent form can be compared as a list. The later
 * tests leave the sequence aside and check the layout choice, the popup size and the safe area
 * sums directly on the controller.
 */
#include "sdk/services/privacy/PrivacyPolicyController.h"
#include "sdk/services/privacy/PrivacyPolicyService.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/startup/ModulesInitializer.h"
#include "sdk/core/utils/IRoutineRunner.h"
#include "sdk/services/consent/IConsentManager.h"

#include "tests/sdk/core/SdkFixture.h"
#include "tests/support/CaseName.h"

namespace sdk {
namespace {

// Stands in for the consent platform: the flags are set by the test before the sequence starts,
// and the counters tell afterwards which steps were taken. Its routines finish without waiting for
// anything, so waits seen in a test come from the window or from the code under test.
class FakeConsentManager final : public IConsentManager {
public:
    bool required = false;
    // Also answers IsPrivacySettingsAvailable, so a test cannot set the two apart.
    bool mutableConsent = false;
    int loads = 0, initialForms = 0;
    // Not owned. While it is null the forms are only counted, not journaled.
    std::vector<std::string>* journal = nullptr;
    Event<> status, showed, closed;
    Event<>& OnConsentStatusUpdate() override { return status; }
    Event<>& OnConsentFormShowed() override { return showed; }
    Event<>& OnConsentFormClosed() override { return closed; }
    std::string_view PluginVersion() const override { return "10.7.0"; }
    bool IsUserConsentRequired() const override { return required; }
    bool IsUserConsentMutable() const override { return mutableConsent; }
    bool IsConsentFormAvailable() const override { return true; }
    bool IsPrivacySettingsAvailable() const override { return mutableConsent; }
    engine::Routine Initialize() override { co_return; }
    engine::Routine LoadConsentForm() override {
        ++loads;
        co_return;
    }
    engine::Routine ShowInitialConsentForm() override {
        ++initialForms;
        if (journal) journal->push_back("initial form");
        co_return;
    }
    void TryShowUpdateConsentForm() override {}
    void ResetConsentStatus() override {}
};

// Keeps the last value given to each property the tests read and ignores the other setters. The
// width and height are inputs: a test sets them to play the size of the layout that the popup is
// measured against.
class RecordingView final : public PrivacyWindowView {
public:
    std::string header, description, accept;
    bool shown = false;
    float width = 0, height = 0;
    // Minus one means that no popup size was ever set, which a computed size of zero could not
    // tell.
    int popupW = -1, popupH = -1;
    void SetHeader(const std::string& t) override { header = t; }
    void SetDescription(const std::string& t) override { description = t; }
    void SetPrivacyLinkText(const std::string&) override {}
    void SetTermsLinkText(const std::string&) override {}
    void SetAcceptButtonText(const std::string& t) override { accept = t; }
    void SetAppIcon(const std::string&) override {}
    void SetShown(bool s) override { shown = s; }
    float RectWidth() const override { return width; }
    float RectHeight() const override { return height; }
    void SetPopupSize(int w, int h) override {
        popupW = w;
        popupH = h;
    }
};

// The window the test "sees": its views and controller, kept so the test can tap Continue.
struct ShownWindow {
    // The controller works on these two views, so they are declared before it and are destroyed
    // after it.
    RecordingView portrait, landscape;
    std::unique_ptr<PrivacyPolicyController> controller;
};

class PrivacyModuleTests : public testing::QuorlaneFixture {
protected:
    // The settings and the window templates are reached through static calls and so are shared by
    // the whole process. Both are cleared before the new template is registered, or a test could
    // start with what an earlier one left.
    void SetUp() override {
        QuorlaneFixture::SetUp();
        privacy::PrivacyPolicySettings::Reset();
        PrivacyWindowTemplates::Clear();
        // Runs only when the service asks for a window by this name, so a null window in a test
        // means that none was opened. It captures the fixture, which is why TearDown has to clear
        // the registry.
        PrivacyWindowTemplates::Register("PrivacyWindow", [this](IPrivacyPolicyService& service) {
            window = std::make_shared<ShownWindow>();
            window->controller = std::make_unique<PrivacyPolicyController>(service, BuiltInPrivacyPolicyTexts(),
                                                                           window->portrait, window->landscape, "icon");
            // A width of 360 selects the portrait view, the one whose accept button Tap presses. A
            // width above 480 here would leave Tap pressing the button of the hidden view.
            window->controller->Layout(360);
            journal.push_back("window");
            // The start-up routine may outlive the test; the journal must not die before it.
            struct Handle final : IPrivacyWindow {
                std::weak_ptr<ShownWindow> w;
                std::weak_ptr<std::vector<std::string>> j;
                // Destroying the handle is what closing means here: whoever owns it drops it, and
                // the entry goes to the journal only if the journal still exists.
                ~Handle() override {
                    if (auto journal = j.lock()) journal->push_back("window closed");
                }
            };
            auto h = std::make_unique<Handle>();
            h->w = window;
            h->j = journalHolder;
            return h;
        });
        consent->journal = &journal;
    }
    void TearDown() override {
        PrivacyWindowTemplates::Clear();
        QuorlanePrivacyPolicy::ResetForTests();
        QuorlaneFixture::TearDown();
    }
    // Has to come before StartSequence. Leaving it out is a case of its own, in which the sequence
    // finds no consent manager.
    void BindConsent() { Quorlane::ServiceLocator().Bind<IConsentManager>().FromInstance(consent); }
    // The service is kept in the fixture because the routine is a member coroutine of it and needs
    // the object for as long as it runs. The returned handle tells whether the sequence has ended.
    engine::RoutineHandle StartSequence() {
        service = std::make_shared<PrivacyPolicyService>();
        return Quorlane::ServiceLocator().Resolve<IRoutineRunner>()->Run(service->InitializeGDPR());
    }
    // Needs a window, so each caller asserts that one exists first.
    void Tap() { window->portrait.AcceptClicked().Invoke(); }

    std::shared_ptr<FakeConsentManager> consent = std::make_shared<FakeConsentManager>();
    std::shared_ptr<PrivacyPolicyService> service;
    std::shared_ptr<ShownWindow> window;
    std::shared_ptr<std::vector<std::string>> journalHolder = std::make_shared<std::vector<std::string>>();
    // Bound to the vector inside journalHolder, which therefore has to be declared first.
    std::vector<std::string>& journal = *journalHolder;
};

TEST_F(PrivacyModuleTests, NotRequiredShowsTheDefaultTextAndOneTapAcceptsThePolicyOnly) {
    BindConsent();
    auto run = StartSequence();
    pump.Pump(3);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->portrait.description, BuiltInPrivacyPolicyTexts().DefaultDescription);
    EXPECT_EQ(consent->loads, 0);
    Tap();
    pump.Pump(3);
    EXPECT_FALSE(run.IsRunning());
    EXPECT_EQ(prefs.GetInt("QuorlaneGDPR"), 1);
    EXPECT_EQ(prefs.GetInt("QuorlaneTcfGDPR"), 0);
    // The form step comes last even though consent is not required: it starts only after the tap
    // has closed the window.
    EXPECT_EQ(journal, (std::vector<std::string>{"window", "window closed", "initial form"}));
}

TEST_F(PrivacyModuleTests, RequiredLoadsTheFormBehindATcfWindowAndTheFormFollowsTheTap) {
    consent->required = consent->mutableConsent = true;
    BindConsent();
    auto run = StartSequence();
    pump.Pump(3);
    ASSERT_TRUE(window);
    EXPECT_EQ(consent->loads, 1);
    EXPECT_EQ(window->portrait.description, BuiltInPrivacyPolicyTexts().TcfDescription);
    // The form is loaded while the window is up, but it must not be shown over it: the count stays
    // at zero until the tap.
    EXPECT_EQ(consent->initialForms, 0);
    Tap();
    pump.Pump(3);
    EXPECT_EQ(prefs.GetInt("QuorlaneGDPR"), 1);
    EXPECT_EQ(prefs.GetInt("QuorlaneTcfGDPR"), 1);
    EXPECT_EQ(consent->initialForms, 1);
    EXPECT_FALSE(run.IsRunning());
}

TEST_F(PrivacyModuleTests, AnAcceptedPolicyWithoutTheTcfWordingShowsTheDefaultToTcfText) {
    prefs.SetInt("QuorlaneGDPR", 1);
    consent->mutableConsent = true;
    BindConsent();
    StartSequence();
    pump.Pump(3);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->portrait.description, BuiltInPrivacyPolicyTexts().DefaultToTcfDescription);
    // The stored acceptance alone does not end the window: this run's tap does.
    pump.Pump(10);
    // After 13 frames there is still no "window closed" entry.
    EXPECT_EQ(journal, std::vector<std::string>{"window"});
}

TEST_F(PrivacyModuleTests, BothAcceptedShowsNoWindowYetTheFormRunsItsChecks) {
    prefs.SetInt("QuorlaneGDPR", 1);
    prefs.SetInt("QuorlaneTcfGDPR", 1);
    consent->mutableConsent = true;
    BindConsent();
    auto run = StartSequence();
    pump.Pump(3);
    EXPECT_FALSE(run.IsRunning());
    // Skipping the window does not skip the form step, which is the only entry left.
    EXPECT_EQ(journal, std::vector<std::string>{"initial form"});
    EXPECT_TRUE(
        log.Contains("GDPR window decision: IsGdprAccepted: True, IsTcfGdprAccepted: True, "
                     "IsUserConsentMutable: True, IsUserConsentRequired: False"));
}

TEST_F(PrivacyModuleTests, WithoutAConsentManagerTheWindowRunsAlone) {
    auto run = StartSequence();
    pump.Pump(2);
    ASSERT_TRUE(window);
    // With no manager to ask, the two consent values are logged as blanks, not as False.
    EXPECT_TRUE(
        log.Contains("GDPR window decision: IsGdprAccepted: False, IsTcfGdprAccepted: False, "
                     "IsUserConsentMutable: , IsUserConsentRequired: "));
    Tap();
    pump.Pump(3);
    EXPECT_FALSE(run.IsRunning());
    EXPECT_FALSE(QuorlanePrivacyPolicy::IsConsentFormAvailable());
}

TEST_F(PrivacyModuleTests, AMinuteOnTheWindowDoesNotCountAgainstTheModuleDeadline) {
    BindConsent();
    PrivacyPolicyModuleConfiguration::Configure(Quorlane::ServiceLocator());
    // The timeout is set on the concrete initializer, hence the cast. Five seconds is far below
    // the minute spent on the window, so counting that time would log the module as unfinished.
    std::static_pointer_cast<ModulesInitializer>(Quorlane::ModulesInitializer())->SetModuleTimeout(5.0f);
    Quorlane::Initialize();
    pump.Pump(60 * 60);  // a minute at 60 frames a second
    ASSERT_TRUE(window);
    EXPECT_FALSE(Quorlane::IsInitialized());
    EXPECT_FALSE(log.Contains("did not finish"));
    Tap();
    ASSERT_TRUE(pump.PumpUntil([] { return Quorlane::IsInitialized(); }, 300));
    EXPECT_EQ(prefs.GetInt("QuorlaneGDPR"), 1);
}

TEST_F(PrivacyModuleTests, TheFacadeRelaysFormClosesOnceStartUpBegins) {
    BindConsent();
    QuorlanePrivacyPolicy::Setup();
    int relayed = 0;
    // Subscribed before Quorlane::Initialize, so the test also shows that a listener added early
    // is kept and served later.
    QuorlanePrivacyPolicy::OnConsentFormClosed().Add([&] { ++relayed; });
    consent->closed.Invoke();
    EXPECT_EQ(relayed, 0);
    Quorlane::Initialize();
    consent->closed.Invoke();
    EXPECT_EQ(relayed, 1);
    EXPECT_TRUE(log.Contains("CMP form closed."));
}

// A privacy service that has nothing accepted and needs no TCF wording.
struct StubPrivacyService final : IPrivacyPolicyService {
    std::string PrivacyPolicyLink() const override { return {}; }
    std::string TermsOfUseLink() const override { return {}; }
    bool IsGdprAccepted() const override { return false; }
    bool IsTcfGdprAccepted() const override { return false; }
    bool IsTcfGdprNeeded() const override { return false; }
    engine::Routine InitializeGDPR() override { co_return; }
    void AcceptPrivacyPolicy() override {}
    void OpenPrivacyPolicyLink() override {}
    void OpenTermsOfUseLink() override {}
    void AcceptTcfPrivacyPolicy() override {}
};

struct LayoutCase {
    float safeWidth;
    bool landscape;
};
// Found by the test framework through its name, so that a failing case prints its width instead of
// raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.safeWidth;
}

class PrivacyLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// The border lies between 480, still portrait, and 481, already landscape. Exactly one view is
// shown, and the controller reports that one as active.
TEST_P(PrivacyLayoutTest, TheSafeAreaWidthPicksTheLayout) {
    StubPrivacyService service;
    RecordingView portrait, landscape;
    PrivacyPolicyController c(service, BuiltInPrivacyPolicyTexts(), portrait, landscape, "icon");
    c.Layout(GetParam().safeWidth);
    EXPECT_EQ(c.Active(), GetParam().landscape ? static_cast<PrivacyWindowView*>(&landscape) : &portrait);
    EXPECT_EQ(landscape.shown, GetParam().landscape);
    EXPECT_EQ(portrait.shown, !GetParam().landscape);
}

INSTANTIATE_TEST_SUITE_P(Widths, PrivacyLayoutTest,
                         ::testing::Values(LayoutCase{360, false}, LayoutCase{480, false}, LayoutCase{481, true},
                                           LayoutCase{640, true}),
                         [](const auto& info) { return engine::testing::CaseName("width", info.param.safeWidth); });

TEST(PrivacyWindowView, APopupIsItsShareOfTheLayoutCutAtTheLimits) {
    StubPrivacyService service;
    RecordingView portrait, landscape;
    // The share of the width is 360.7 * 0.9 = 324.63 and 324 is expected, so the fraction is
    // dropped and not rounded. The share of the height is 640 * 0.5 = 320, which the limit cuts to
    // 300.
    portrait.width = 360.7f;
    portrait.height = 640;
    portrait.widthRelativeToScreen = 0.9f;
    portrait.heightRelativeToScreen = 0.5f;
    portrait.maxWidth = 0;  // no limit
    portrait.maxHeight = 300;
    PrivacyPolicyController c(service, BuiltInPrivacyPolicyTexts(), portrait, landscape, "icon");
    c.Layout(360);
    EXPECT_EQ(portrait.popupW, 324);
    EXPECT_EQ(portrait.popupH, 300);
    // Insets are turned into fractions of the 540 by 960 screen: 24 / 960 gives the 0.025 anchor,
    // and 1 - 48 / 960 gives 0.95. The zero insets leave the sides at 0 and 1.
    EXPECT_EQ(SafeAreaFrom(Insets{48, 0, 24, 0}, 540, 960), (SafeAreaAnchors{0.0f, 0.025f, 1.0f, 0.95f}));
}

}  // namespace
}  // namespace sdk
