// The privacy window and the consent form as drawn: the canvas unit is the window's shorter side
// over 360 px, a 540 x 960 window shows the portrait layout and a 960 x 540 one the landscape
// layout (and a turn switches between them), the buttons reach the privacy service, and the form's
// buttons and toggles make the choice it hands back.

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputScriptEvent.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "sdk/core/screen/ScreenUtility.h"
#include "sdk/services/privacy/PrivacyPolicyService.h"
#include "tests/sdk/core/SdkFixture.h"
#include "tests/support/CaseName.h"
#include "ui/privacy/ConsentForm.h"
#include "ui/privacy/PrivacyWindow.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace game {
namespace {

// Answers the window's questions from two settable flags and writes down each action by name, so a
// test can check both which calls came and in what order.
struct RecordingService final : sdk::IPrivacyPolicyService {
    bool tcfNeeded = false;
    bool gdprAccepted = false;
    std::vector<std::string> calls;
    std::string PrivacyPolicyLink() const override { return {}; }
    std::string TermsOfUseLink() const override { return {}; }
    bool IsGdprAccepted() const override { return gdprAccepted; }
    bool IsTcfGdprAccepted() const override { return false; }
    bool IsTcfGdprNeeded() const override { return tcfNeeded; }
    // The co_return makes this a coroutine that finishes at once without doing anything.
    engine::Routine InitializeGDPR() override { co_return; }
    void AcceptPrivacyPolicy() override { calls.push_back("accept"); }
    void OpenPrivacyPolicyLink() override { calls.push_back("privacy"); }
    void OpenTermsOfUseLink() override { calls.push_back("terms"); }
    void AcceptTcfPrivacyPolicy() override { calls.push_back("tcf"); }
};

class PrivacyWindowTest : public sdk::testing::SdkFixture {
protected:
    void SetUp() override {
        // The base goes first, because the environment below points at objects that belong to the
        // base fixture.
        SdkFixture::SetUp();
        sdk::QuorlaneEnvironment env;
        env.Application = &pump.App();
        env.Prefs = &prefs;
        env.AppEvents = &appEvents;
        env.Network = &network;
        // Reads the screen member on each call rather than copying it, so a later Turn reaches the
        // SDK without configuring it again.
        env.Screen = [this] {
            sdk::ScreenState s;
            s.Width = static_cast<int>(screen.x);
            s.Height = static_cast<int>(screen.y);
            return s;
        };
        // The SDK instance is shared by the whole process, so it is reset before the new
        // environment is set. Instance then creates it under that environment, ahead of any window
        // a test builds.
        sdk::Quorlane::ResetForTests();
        sdk::Quorlane::Configure(env);
        sdk::Quorlane::Instance();
        system.SetHeadlessScreenSize(screen);
        pump.Pump();
    }
    // Both sources of the size have to change together: the member that the SDK reads, and the UI
    // system's own screen size. The frames that follow let open windows react.
    void Turn(glm::vec2 size) {
        screen = size;
        system.SetHeadlessScreenSize(size);
        pump.Pump(2);
    }

    // One frame in which the pointer does the given phases at window points (y down).
    void Frame(std::initializer_list<std::pair<engine::EPointerPhase, glm::vec2>> events) {
        // Starts a new input frame before the events are applied, and the pump runs after them, so
        // the UI sees everything in the list within one frame.
        input.BeginFrame();
        for (const auto& [phase, position] : events) {
            engine::InputScriptEvent e;
            e.kind = engine::InputScriptEvent::EKind::Pointer;
            e.phase = phase;
            e.position = position;
            input.Apply(e);
        }
        pump.Pump(1);
    }
    // Press and release arrive in the same frame at the same point, so there is no movement that
    // could count as a drag.
    void Tap(glm::vec2 window) { Frame({{engine::EPointerPhase::Down, window}, {engine::EPointerPhase::Up, window}}); }
    // The window point at the middle of a rectangle.
    glm::vec2 CentreOf(const engine::Component& c) const {
        std::array<glm::vec3, 4> corners;
        privacy_ui::RectOf(c).GetWorldCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so their average is the centre.
        const glm::vec2 middle = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        // Screen points have y up and window points y down. The flip is height minus y, which
        // undoes itself, so the same call serves in this direction: at height 960, y 100 becomes
        // 860.
        return engine::ui::UiSystem::WindowToScreen(middle, screen.y);
    }

    glm::vec2 screen{540.0f, 960.0f};
    engine::Input input;
    // Holds the address of input, which is therefore declared above it and outlives it.
    engine::ui::UiSystem system{pump.App(), &input, nullptr, nullptr};
    RecordingService service;
};

// A window size in pixels and the scale expected for it.
struct ScaleCase {
    int width, height;
    float scale;
};

class ScreenScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScreenScaleTest, IsTheShorterSideOver360) {
    EXPECT_FLOAT_EQ(sdk::ScreenUtility::ScreenScaleFor(GetParam().width, GetParam().height), GetParam().scale);
}

// The first two cases show that orientation does not matter: 540 / 360 = 1.5 either way. Sizes
// that are zero or negative give a scale of 1, so that dividing by it stays possible.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenScaleTest,
                         ::testing::Values(ScaleCase{540, 960, 1.5f}, ScaleCase{960, 540, 1.5f},
                                           ScaleCase{1080, 1920, 3.0f}, ScaleCase{360, 640, 1.0f},
                                           ScaleCase{0, 0, 1.0f}, ScaleCase{-5, 100, 1.0f}),
                         [](const auto& info) {
                             return engine::testing::CaseName(info.param.width, "x", info.param.height);
                         });

TEST_F(PrivacyWindowTest, APortraitWindowIs360UnitsWideAndShowsThePortraitLayout) {
    PrivacyWindow window(*privacy_ui::PersistentScene(), service);
    // The window does not hand out its canvas, so it is found by walking up from one of its
    // buttons.
    auto* canvas = window.Portrait().AcceptButton().GetGameObject().GetComponentInParent<engine::ui::Canvas>(true);
    ASSERT_NE(canvas, nullptr);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.5f);
    // 540 px at scale 1.5 are 360 units.
    EXPECT_FLOAT_EQ(window.Portrait().RectWidth(), 360.0f);
    EXPECT_EQ(window.Active(), &window.Portrait());
    EXPECT_TRUE(window.Portrait().IsShown());
    EXPECT_FALSE(window.Landscape().IsShown());
}

TEST_F(PrivacyWindowTest, ALandscapeWindowIs640UnitsWideAndATurnSwitchesTheLayout) {
    Turn({960.0f, 540.0f});
    PrivacyWindow window(*privacy_ui::PersistentScene(), service);
    // The scale is still 1.5, from the shorter side, so the width is 960 / 1.5 = 640 units.
    EXPECT_FLOAT_EQ(window.Landscape().RectWidth(), 640.0f);
    EXPECT_EQ(window.Active(), &window.Landscape());
    // The window is already open and is told nothing directly; it has to notice the new size
    // during the pumped frames.
    Turn({540.0f, 960.0f});
    EXPECT_EQ(window.Active(), &window.Portrait());
    EXPECT_FALSE(window.Landscape().IsShown());
}

TEST_F(PrivacyWindowTest, TheActiveLayoutsButtonsReachTheServiceAndTheDescriptionFollowsTheWording) {
    // Set before the window is built, as the description is checked right after construction.
    service.tcfNeeded = true;
    PrivacyWindow window(*privacy_ui::PersistentScene(), service);
    EXPECT_EQ(window.Active()->Description(), sdk::BuiltInPrivacyPolicyTexts().TcfDescription);
    window.Active()->AcceptButton().Click();
    // One press makes both calls, the TCF acceptance before the general one.
    EXPECT_EQ(service.calls, (std::vector<std::string>{"tcf", "accept"}));
    window.Landscape().AcceptButton().Click();
    EXPECT_EQ(service.calls.size(), 2u) << "the hidden layout is not listened to";

    // A second window with its own service, whose TCF flag is left false, so the other wording is
    // expected.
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
    // The canvas is looked for after a frame has run, which gives the scene time to carry out the
    // removal.
    pump.Pump();
    EXPECT_EQ(scene.Find(PrivacyWindow::CanvasName, true), nullptr);
}

TEST_F(PrivacyWindowTest, AScriptedAnswerTapsContinueAsTheWindowShows) {
    // The template registry is static and outlives a test, so it is cleared here and again at the
    // end to keep other tests unaffected.
    sdk::PrivacyWindowTemplates::Clear();
    PrivacyWindow::RegisterTemplate(EConsentAnswer::Accept);
    auto window = sdk::PrivacyWindowTemplates::Create("PrivacyWindow", service);
    // No frame is pumped and nothing is tapped: the scripted answer is given while the window is
    // being created.
    EXPECT_EQ(service.calls, std::vector<std::string>{"accept"});
    // Registering again under the same name replaces the earlier answer, so the next window waits
    // for the user.
    PrivacyWindow::RegisterTemplate(EConsentAnswer::Ask);
    service.calls.clear();
    window = sdk::PrivacyWindowTemplates::Create("PrivacyWindow", service);
    EXPECT_TRUE(service.calls.empty());
    sdk::PrivacyWindowTemplates::Clear();
}

// The form

TEST_F(PrivacyWindowTest, TheFormsButtonsGiveAllNoneOrTheToggledPurposesOnce) {
    std::vector<sdk::ConsentChoice> chosen;
    // Holds a reference to chosen, which is declared before the forms so that it outlives them.
    auto record = [&](sdk::ConsentChoice c) { chosen.push_back(c); };
    engine::Scene& scene = *privacy_ui::PersistentScene();

    // The arguments after the scene are the choice to start from and whether the options are open
    // from the start.
    ConsentForm all(scene, sdk::ConsentChoice::None(), false, record);
    EXPECT_FALSE(all.IsOptionsShown());
    all.ConsentButton().Click();
    all.RejectButton().Click();  // the form has answered already
    ConsentForm none(scene, sdk::ConsentChoice::None(), false, record);
    none.RejectButton().Click();
    ConsentForm some(scene, sdk::ConsentChoice::None(), false, record);
    some.ManageButton().Click();
    ASSERT_TRUE(some.IsOptionsShown());
    // Toggles 0 to 10 are the purposes and 11 and 12 the two special features, so toggle 12 below
    // must come back as SpecialFeatures[1].
    ASSERT_EQ(some.Toggles().size(), 13u);
    some.Toggles()[0]->SetIsOn(true);
    some.Toggles()[2]->SetIsOn(true);
    some.Toggles()[12]->SetIsOn(true);
    some.ConfirmButton().Click();

    // Four answering presses were made on three forms, so the second press on the first form must
    // have been dropped.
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
    // Empty until the form answers, which tells no answer apart from an answer that allows
    // nothing.
    std::optional<sdk::ConsentChoice> chosen;
    ConsentForm form(*privacy_ui::PersistentScene(), stored, true, [&](sdk::ConsentChoice c) { chosen = c; });
    ASSERT_TRUE(form.IsOptionsShown());
    EXPECT_TRUE(form.Toggles()[1]->IsOn());
    EXPECT_TRUE(form.Toggles()[11]->IsOn());
    EXPECT_FALSE(form.Toggles()[0]->IsOn());
    form.ConfirmButton().Click();
    ASSERT_TRUE(chosen);
    // Confirming without touching a toggle hands the stored choice back unchanged.
    EXPECT_EQ(*chosen, stored);
}

// The icon is our picture as a texture, rows turned so that the top of the file is drawn on top.
TEST_F(PrivacyWindowTest, BothLayoutsShowTheDefaultIconPicture) {
    std::string error;
    const engine::Image png = engine::Image::LoadPng(PrivacyWindowLayout::DefaultIconPath(), error);
    // An unreadable picture stops the test here, before its size and pixels are used below.
    ASSERT_FALSE(png.Empty()) << error;
    PrivacyWindow window(*privacy_ui::PersistentScene(), service);
    for (PrivacyWindowLayout* layout : {&window.Portrait(), &window.Landscape()}) {
        const engine::ui::Sprite& sprite = layout->Icon().GetSprite();
        ASSERT_NE(sprite.texture, nullptr);
        EXPECT_EQ(sprite.texture->Width(), png.Width());
        EXPECT_EQ(sprite.texture->Height(), png.Height());
        // The sprite has to cover the full texture, so the pixels compared below are the ones
        // drawn.
        EXPECT_EQ(sprite.uv, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f)) << "the whole texture";
    }
    const auto& texture = *window.Portrait().Icon().GetSprite().texture;
    // The mower's wheels sit in the picture's lower half, stripes above them.
    for (const glm::ivec2 at : {glm::ivec2{46, 94}, glm::ivec2{64, 20}, glm::ivec2{84, 94}})
        EXPECT_EQ(texture.GetPixel(at.x, png.Height() - 1 - at.y), png.GetPixel(at.x, at.y)) << at.x << "," << at.y;
    // Checks the picture itself: if this pixel equalled its mirror image, the comparison above
    // would pass even with the rows left unturned.
    EXPECT_NE(png.GetPixel(46, 94), png.GetPixel(46, png.Height() - 1 - 94)) << "a flip would show";
}

// The core settings' app icon, a picture under the SDK's settings folder, replaces the default;
// one that cannot be read leaves the default in place, with a warning.
TEST_F(PrivacyWindowTest, TheCoreSettingsAppIconReplacesTheDefaultOrFallsBackToIt) {
    // The sides differ, so swapped width and height would be noticed, and 2 x 3 is too small to be
    // mistaken for the default icon. One colour throughout makes the row order irrelevant here.
    engine::Image red(2, 3, {200, 30, 30, 255});
    std::string error;
    std::filesystem::create_directories(AssetsRoot() + "/sdk/Core");
    ASSERT_TRUE(red.SavePng(AssetsRoot() + "/sdk/Core/Icon.png", error)) << error;
    // Builds the settings as JSON. The path is inserted unescaped, so it must not contain quotes
    // or backslashes.
    const auto core = [](const std::string& icon) {
        return R"({"AppIcon": ")" + icon + R"(", "AndroidDensitySplit": false, "ModuleInitializationTimeout": 15.0})";
    };
    // The icon path is relative to the SDK's settings folder: the picture saved as
    // sdk/Core/Icon.png is named Core/Icon.png.
    WriteAsset("Core", "CoreModuleSettings", core("Core/Icon.png"));
    {
        PrivacyWindow window(*privacy_ui::PersistentScene(), service);
        const auto& texture = window.Landscape().Icon().GetSprite().texture;
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->Width(), 2);
        EXPECT_EQ(texture->Height(), 3);
        EXPECT_EQ(texture->GetPixel(1, 1), (engine::Color32{200, 30, 30, 255}));
    }
    // Overwrites the settings while no window is open. The next window has to read them afresh, or
    // it would show the red picture again.
    WriteAsset("Core", "CoreModuleSettings", core("Core/Missing.png"));
    PrivacyWindow window(*privacy_ui::PersistentScene(), service);
    const auto& texture = window.Portrait().Icon().GetSprite().texture;
    ASSERT_NE(texture, nullptr);
    // The red picture is 2 wide, so anything wider shows that neither it nor an empty texture was
    // used.
    EXPECT_GT(texture->Width(), 2) << "the default icon";
    // The message is checked in two pieces because the full path of the picture stands between
    // them.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[PrivacyWindow] The app icon "));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Missing.png cannot be read"));
}

// On a short window the thirteen rows do not fit: the list scrolls under a drag, clipped to its
// viewport, while the buttons below it stay where they are and answer a tap.
TEST_F(PrivacyWindowTest, OnAShortWindowTheRowsScrollAndTheButtonsStayReachable) {
    // The shorter side is 360, so the scale is 1 and units equal pixels, which lets the distances
    // below serve as both.
    Turn({360.0f, 400.0f});  // 360 x 400 units
    std::optional<sdk::ConsentChoice> chosen;
    ConsentForm form(*privacy_ui::PersistentScene(), sdk::ConsentChoice::None(), true,
                     [&](sdk::ConsentChoice c) { chosen = c; });
    pump.Pump(2);
    engine::ui::ScrollRect& list = form.OptionsList();
    // Requires more than 100 units of overflow, so that the drag has a clear distance to scroll.
    ASSERT_GT(list.ContentBounds().size.y, list.ViewBounds().size.y + 100.0f) << "the rows overflow";
    // 1 is the top of the list and 0 the bottom.
    EXPECT_NEAR(list.VerticalNormalizedPosition(), 1.0f, 1e-4f) << "the list opens at the first purpose";
    engine::ui::Toggle& last = *form.Toggles().back();
    // Both centres are noted before scrolling, to compare with their positions afterwards.
    const glm::vec2 confirm = CentreOf(form.ConfirmButton());
    const glm::vec2 lastBefore = CentreOf(last);
    ASSERT_GT(lastBefore.y, confirm.y) << "the last row starts out below the buttons";

    // A tap where the last row is hidden lands on nothing of the list.
    Tap(CentreOf(list) + glm::vec2(0.0f, 400.0f));
    EXPECT_FALSE(last.IsOn());

    // Dragging the list up brings the last row into view.
    const glm::vec2 from = CentreOf(list);
    // Press, first movement and release are spread over three frames so that the list sees a drag
    // in progress. The last point is 600 above the start, further than the content can move, so
    // the list stops at its end.
    Frame({{engine::EPointerPhase::Down, from}});
    Frame({{engine::EPointerPhase::Move, from - glm::vec2(0.0f, 150.0f)}});
    Frame({{engine::EPointerPhase::Move, from - glm::vec2(0.0f, 600.0f)},
           {engine::EPointerPhase::Up, from - glm::vec2(0.0f, 600.0f)}});
    EXPECT_NEAR(list.VerticalNormalizedPosition(), 0.0f, 1e-3f);
    EXPECT_LT(CentreOf(last).y, lastBefore.y - 100.0f) << "the content moved up";
    EXPECT_EQ(CentreOf(form.ConfirmButton()), confirm) << "the buttons did not move";
    EXPECT_FALSE(form.Toggles()[0]->IsOn()) << "a drag toggles nothing";

    // The position is taken again here, because the row has moved since lastBefore was noted.
    Tap(CentreOf(last));
    EXPECT_TRUE(last.IsOn());
    // The point noted at the start is still right, since the buttons stayed in place.
    Tap(confirm);
    ASSERT_TRUE(chosen);
    sdk::ConsentChoice expected;
    // The last toggle is number 12, the second special feature. Nothing else may be set, which
    // also shows that neither the drag nor the first tap changed a row.
    expected.SpecialFeatures[1] = true;
    EXPECT_EQ(*chosen, expected);
    EXPECT_FALSE(form.ConfirmButton().GetGameObject().ActiveInHierarchy()) << "an answered form is gone";
}

}  // namespace
}  // namespace game
