// The privacy window and the consent form as drawn: the canvas unit is the window's shorter side
// over 360 px, a 540 x 960 window shows the portrait layout and a 960 x 540 one the landscape
// layout (and a turn switches between them), the buttons reach the privacy service, and the form's
// buttons and toggles make the choice it hands back.

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "sdk/core/screen/ScreenUtility.h"
#include "sdk/services/privacy/PrivacyPolicyService.h"
#include "tests/sdk/core/SdkFixture.h"
#include "tests/support/CaseName.h"
#include "ui/privacy/ConsentForm.h"
#include "ui/privacy/PrivacyWindow.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace game {
namespace {

struct RecordingService final : sdk::IPrivacyPolicyService {
    bool tcfNeeded = false;
    bool gdprAccepted = false;
    std::vector<std::string> calls;
    std::string PrivacyPolicyLink() const override { return {}; }
    std::string TermsOfUseLink() const override { return {}; }
    bool IsGdprAccepted() const override { return gdprAccepted; }
    bool IsTcfGdprAccepted() const override { return false; }
    bool IsTcfGdprNeeded() const override { return tcfNeeded; }
    engine::Routine InitializeGDPR() override { co_return; }
    void AcceptPrivacyPolicy() override { calls.push_back("accept"); }
    void OpenPrivacyPolicyLink() override { calls.push_back("privacy"); }
    void OpenTermsOfUseLink() override { calls.push_back("terms"); }
    void AcceptTcfPrivacyPolicy() override { calls.push_back("tcf"); }
};

class PrivacyWindowTest : public sdk::testing::SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        sdk::QuorlaneEnvironment env;
        env.Application = &pump.App();
        env.Prefs = &prefs;
        env.AppEvents = &appEvents;
        env.Network = &network;
        env.Screen = [this] {
            sdk::ScreenState s;
            s.Width = static_cast<int>(screen.x);
            s.Height = static_cast<int>(screen.y);
            return s;
        };
        sdk::Quorlane::ResetForTests();
        sdk::Quorlane::Configure(env);
        sdk::Quorlane::Instance();
        system.SetHeadlessScreenSize(screen);
        pump.Pump();
    }
    void Turn(glm::vec2 size) {
        screen = size;
        system.SetHeadlessScreenSize(size);
        pump.Pump(2);
    }

    glm::vec2 screen{540.0f, 960.0f};
    engine::ui::UiSystem system{pump.App(), nullptr, nullptr, nullptr};
    RecordingService service;
};

struct ScaleCase {
    int width, height;
    float scale;
};

class ScreenScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScreenScaleTest, IsTheShorterSideOver360) {
    EXPECT_FLOAT_EQ(sdk::ScreenUtility::ScreenScaleFor(GetParam().width, GetParam().height), GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenScaleTest,
                         ::testing::Values(ScaleCase{540, 960, 1.5f}, ScaleCase{960, 540, 1.5f},
                                           ScaleCase{1080, 1920, 3.0f}, ScaleCase{360, 640, 1.0f},
                                           ScaleCase{0, 0, 1.0f}, ScaleCase{-5, 100, 1.0f}),
                         [](const auto& info) {
                             return engine::testing::CaseName(info.param.width, "x", info.param.height);
                         });

TEST_F(PrivacyWindowTest, APortraitWindowIs360UnitsWideAndShowsThePortraitLayout) {
    PrivacyWindow window(*privacy_ui::PersistentScene(), service);
    auto* canvas = window.Portrait().AcceptButton().GetGameObject().GetComponentInParent<engine::ui::Canvas>(true);
    ASSERT_NE(canvas, nullptr);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.5f);
    EXPECT_FLOAT_EQ(window.Portrait().RectWidth(), 360.0f);
    EXPECT_EQ(window.Active(), &window.Portrait());
    EXPECT_TRUE(window.Portrait().IsShown());
    EXPECT_FALSE(window.Landscape().IsShown());
}

TEST_F(PrivacyWindowTest, ALandscapeWindowIs640UnitsWideAndATurnSwitchesTheLayout) {
    Turn({960.0f, 540.0f});
    PrivacyWindow window(*privacy_ui::PersistentScene(), service);
    EXPECT_FLOAT_EQ(window.Landscape().RectWidth(), 640.0f);
    EXPECT_EQ(window.Active(), &window.Landscape());
    Turn({540.0f, 960.0f});
    EXPECT_EQ(window.Active(), &window.Portrait());
    EXPECT_FALSE(window.Landscape().IsShown());
}

TEST_F(PrivacyWindowTest, TheActiveLayoutsButtonsReachTheServiceAndTheDescriptionFollowsTheWording) {
    service.tcfNeeded = true;
    PrivacyWindow window(*privacy_ui::PersistentScene(), service);
    EXPECT_EQ(window.Active()->Description(), sdk::BuiltInPrivacyPolicyTexts().TcfDescription);
    window.Active()->AcceptButton().Click();
    EXPECT_EQ(service.calls, (std::vector<std::string>{"tcf", "accept"}));
    window.Landscape().AcceptButton().Click();
    EXPECT_EQ(service.calls.size(), 2u) << "the hidden layout is not listened to";

    RecordingService plain;
    PrivacyWindow other(*privacy_ui::PersistentScene(), plain);
    EXPECT_EQ(other.Active()->Description(), sdk::BuiltInPrivacyPolicyTexts().DefaultDescription);
}

TEST_F(PrivacyWindowTest, ClosingTheWindowRemovesItsCanvas) {
    engine::Scene& scene = *privacy_ui::PersistentScene();
    {
        PrivacyWindow window(scene, service);
        EXPECT_NE(scene.Find(PrivacyWindow::CanvasName, true), nullptr);
    }
    pump.Pump();
    EXPECT_EQ(scene.Find(PrivacyWindow::CanvasName, true), nullptr);
}

TEST_F(PrivacyWindowTest, AScriptedAnswerTapsContinueAsTheWindowShows) {
    sdk::PrivacyWindowTemplates::Clear();
    PrivacyWindow::RegisterTemplate(EConsentAnswer::Accept);
    auto window = sdk::PrivacyWindowTemplates::Create("PrivacyWindow", service);
    EXPECT_EQ(service.calls, std::vector<std::string>{"accept"});
    PrivacyWindow::RegisterTemplate(EConsentAnswer::Ask);
    service.calls.clear();
    window = sdk::PrivacyWindowTemplates::Create("PrivacyWindow", service);
    EXPECT_TRUE(service.calls.empty());
    sdk::PrivacyWindowTemplates::Clear();
}

// The form

TEST_F(PrivacyWindowTest, TheFormsButtonsGiveAllNoneOrTheToggledPurposesOnce) {
    std::vector<sdk::ConsentChoice> chosen;
    auto record = [&](sdk::ConsentChoice c) { chosen.push_back(c); };
    engine::Scene& scene = *privacy_ui::PersistentScene();

    ConsentForm all(scene, sdk::ConsentChoice::None(), false, record);
    EXPECT_FALSE(all.IsOptionsShown());
    all.ConsentButton().Click();
    all.RejectButton().Click();  // the form has answered already
    ConsentForm none(scene, sdk::ConsentChoice::None(), false, record);
    none.RejectButton().Click();
    ConsentForm some(scene, sdk::ConsentChoice::None(), false, record);
    some.ManageButton().Click();
    ASSERT_TRUE(some.IsOptionsShown());
    ASSERT_EQ(some.Toggles().size(), 13u);
    some.Toggles()[0]->SetIsOn(true);
    some.Toggles()[2]->SetIsOn(true);
    some.Toggles()[12]->SetIsOn(true);
    some.ConfirmButton().Click();

    ASSERT_EQ(chosen.size(), 3u);
    EXPECT_EQ(chosen[0], sdk::ConsentChoice::All());
    EXPECT_EQ(chosen[1], sdk::ConsentChoice::None());
    sdk::ConsentChoice expected;
    expected.Purposes[0] = expected.Purposes[2] = true;
    expected.SpecialFeatures[1] = true;
    EXPECT_EQ(chosen[2], expected);
}

TEST_F(PrivacyWindowTest, ThePrivacyOptionsFormOpensOnTheStoredChoice) {
    sdk::ConsentChoice stored;
    stored.Purposes[1] = true;
    stored.SpecialFeatures[0] = true;
    std::optional<sdk::ConsentChoice> chosen;
    ConsentForm form(*privacy_ui::PersistentScene(), stored, true, [&](sdk::ConsentChoice c) { chosen = c; });
    ASSERT_TRUE(form.IsOptionsShown());
    EXPECT_TRUE(form.Toggles()[1]->IsOn());
    EXPECT_TRUE(form.Toggles()[11]->IsOn());
    EXPECT_FALSE(form.Toggles()[0]->IsOn());
    form.ConfirmButton().Click();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, stored);
}

}  // namespace
}  // namespace game
