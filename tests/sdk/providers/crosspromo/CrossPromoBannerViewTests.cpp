/*
 * Puts a real banner view into the engine's test scene and checks when it takes clicks, where it
 * sits, how a refresh scales it and which size each setting gives. The fixture owns the input, the
 * settings and the routine runner that the view and the UI system work with. A UiSystem has to
 * exist before Make, or no view is created. Tests that need other settings change them before
 * Make. After that they call Show or Hide, pump a frame and send taps through the shared input.
 */
#include "sdk/providers/crosspromo/CrossPromoBannerView.h"

#include "sdk/core/utils/IRoutineRunner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputScriptEvent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/UiSystem.h"
#include "tests/sdk/core/SdkFixture.h"

namespace sdk {
namespace {

CrossPromoCreative Creative(std::string app) {
    CrossPromoCreative c;
    c.Promotion.AppName = std::move(app);
    c.Art.ContentType = "IMAGE";
    c.Art.BackgroundColor = "#FFEEDD";
    // The lookup relies on SetUp having registered "gem", so creatives are built inside test
    // bodies.
    c.Content.Named = engine::ui::SpriteRegistry::Shared().Find("gem");
    return c;
}

class CrossPromoBannerViewTests : public testing::QuorlaneFixture {
protected:
    void SetUp() override {
        QuorlaneFixture::SetUp();
        auto& shared = engine::ui::SpriteRegistry::Shared();
        // The shared registry outlives a single test, so the sprite is registered only when an
        // earlier test has not done it. Its draw function does nothing, since these tests never
        // look at pixels.
        if (!shared.Has("gem"))
            shared.Register("gem", [](ImDrawList&, const engine::ui::SpriteBox&, const glm::vec4&) {});
        runner = Quorlane::ServiceLocator().Resolve<IRoutineRunner>();
    }

    // Reads the fixture's settings and passes the runner as a raw pointer; the fixture's
    // shared_ptr keeps the runner alive longer than the view, which is a local of the test. The
    // text lookup answers one key and gives an empty string for the rest.
    std::unique_ptr<CrossPromoBannerView> Make() {
        return CrossPromoBannerView::Create(pump.TestScene(), settings, runner.get(), [](std::string_view key) {
            return key == "crosspromo_play" ? std::string("Spielen") : std::string();
        });
    }

    // A tap at a window point (540 x 960, y down).
    void Tap(glm::vec2 window) {
        input.BeginFrame();
        // Down and Up are applied within the same input frame, so the single pumped frame sees the
        // whole tap.
        for (auto phase : {engine::EPointerPhase::Down, engine::EPointerPhase::Up}) {
            engine::InputScriptEvent e;
            e.kind = engine::InputScriptEvent::EKind::Pointer;
            e.phase = phase;
            e.position = window;
            input.Apply(e);
        }
        pump.Pump(1);
        // Frames pumped after this one see no pointer.
        input.BeginFrame();
    }

    float Scale(const CrossPromoBannerView& view) const {
        return view.Root()->GetGameObject().GetTransform().LocalScale().x;
    }

    engine::Input input;
    CrossPromoSettings settings;
    std::shared_ptr<IRoutineRunner> runner;
};

TEST_F(CrossPromoBannerViewTests, WithoutTheUiOfAnEventSystemThereIsNoViewAndALogLine) {
    // No UiSystem is built in this test, and that is the only thing that differs from the tests
    // where Make succeeds.
    EXPECT_EQ(Make(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Missing EventSystem on Scene"));
}

TEST_F(CrossPromoBannerViewTests, ATapOnTheShownBannerIsItsClickAndNoneWhileHidden) {
    // The system gets the address of the same input object that Tap writes to; that is how a tap
    // reaches the view.
    engine::ui::UiSystem system(pump.App(), &input, nullptr, nullptr);
    auto view = Make();
    ASSERT_TRUE(view);
    int clicks = 0;
    view->SetOnClick([&] { ++clicks; });
    pump.Pump(1);
    // Hidden until a creative comes.
    Tap({270.0f, 930.0f});
    EXPECT_EQ(clicks, 0);
    view->Show(Creative("Gem Grotto"), false);
    // A frame passes between the change of visibility and the tap, so the tap meets the banner in
    // its new state.
    pump.Pump(1);
    EXPECT_TRUE(view->IsVisible());
    Tap({270.0f, 930.0f});
    EXPECT_EQ(clicks, 1);
    // Above the banner is the game, not the ad.
    Tap({270.0f, 700.0f});
    EXPECT_EQ(clicks, 1);
    view->Hide();
    pump.Pump(1);
    Tap({270.0f, 930.0f});
    EXPECT_EQ(clicks, 1);
}

TEST_F(CrossPromoBannerViewTests, TheBannerSitsOnTheConfiguredEdgeAtItsSize) {
    engine::ui::UiSystem system(pump.App(), &input, nullptr, nullptr);
    // Position and size are set before Make, so the view is created with them.
    settings.Position = CrossPromoBannerPosition::Top;
    settings.SizeType = CrossPromoBannerSizeType::Custom;
    settings.CustomBannerSize = {300.0f, 40.0f};
    auto view = Make();
    ASSERT_TRUE(view);
    int clicks = 0;
    view->SetOnClick([&] { ++clicks; });
    view->Show(Creative("Gem Grotto"), false);
    pump.Pump(1);
    // Both sides come out at three times the configured ones: 300 x 40 becomes 900 x 120.
    EXPECT_EQ(CrossPromoBannerView::BannerSize(settings), glm::vec2(900.0f, 120.0f));
    Tap({270.0f, 20.0f});
    EXPECT_EQ(clicks, 1);
    // This point hit the banner in the test with default settings. With the banner at the top it
    // must miss, so the count stays at 1.
    Tap({270.0f, 930.0f});
    EXPECT_EQ(clicks, 1);
}

TEST_F(CrossPromoBannerViewTests, ARefreshGrowsTheBannerBackToFullSizeWithinItsAnimation) {
    engine::ui::UiSystem system(pump.App(), &input, nullptr, nullptr);
    auto view = Make();
    ASSERT_TRUE(view);
    view->Show(Creative("Gem Grotto"), false);
    EXPECT_FLOAT_EQ(Scale(*view), 1.0f);
    view->Show(Creative("Star Orchard"), true);
    // The drop to 0.8 happens inside Show itself, before any frame is pumped. The first Show,
    // without animation, left the scale at 1.
    EXPECT_FLOAT_EQ(Scale(*view), 0.8f);
    pump.Pump(6);
    EXPECT_GT(Scale(*view), 0.8f);
    // Six frames have already run, so a full animation length on top is sure to pass the end,
    // where the scale must be exactly 1 again.
    pump.PumpSeconds(CrossPromoBannerView::RefreshAnimationSeconds);
    EXPECT_FLOAT_EQ(Scale(*view), 1.0f);
}

TEST_F(CrossPromoBannerViewTests, SizeTypesGiveTheirBannerSizes) {
    settings.SizeType = CrossPromoBannerSizeType::Standard;
    EXPECT_EQ(CrossPromoBannerView::BannerSize(settings), glm::vec2(960.0f, 150.0f));
    settings.SizeType = CrossPromoBannerSizeType::Large;
    EXPECT_EQ(CrossPromoBannerView::BannerSize(settings), glm::vec2(960.0f, 300.0f));
    settings.SizeType = CrossPromoBannerSizeType::Custom;
    settings.CustomBannerSize = {-5.0f, 0.0f};
    // Sizes are tripled here too, so one unit is 3: both -5 and 0 end as 3, where plain tripling
    // would give -15 and 0.
    EXPECT_EQ(CrossPromoBannerView::BannerSize(settings), glm::vec2(3.0f, 3.0f)) << "never below one unit";
}

}  // namespace
}  // namespace sdk
