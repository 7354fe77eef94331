// The wallets laid out by assets/ui/hud_currency.json: the counters' texts follow the amounts,
// the coin and gem icons sit where the flights land and pulse as the coins arrive.

#include "engine/core/GameObject.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/FramePump.h"
#include "ui/effects/UiGetCoinEffect.h"
#include "ui/hud/HudCurrencyView.h"

#include <gtest/gtest.h>

#include <array>

namespace game {
namespace {

// Builds the real wallet view on a headless screen and compares it with what the coin effects are
// set to aim at. The fixture makes the two effects first, because the view is built around them,
// and runs one frame before a test measures anything. One test sets amounts and reads texts and
// icon centres; the other plays a reward and samples the icon's scale frame by frame.
class HudWalletLayout : public ::testing::Test {
protected:
    HudWalletLayout() : system(pump.App(), nullptr, nullptr, nullptr) {
        system.SetHeadlessScreenSize({1080, 1920});  // one pixel per reference unit
        engine::GameObject& hud = pump.TestScene().CreateGameObject("HudCurrency");
        soft = &hud.CreateChild("Soft").AddComponent<UiGetCoinEffect>();
        hard = &hud.CreateChild("Hard").AddComponent<UiGetCoinEffect>();
        view = HudCurrencyView::Build(pump.TestScene(), nullptr, *soft, *hard);
        pump.Pump(1);
    }
    // The tween manager is shared beyond this fixture, so running tweens are killed here, while
    // the objects they may animate still exist: members are destroyed after this body.
    ~HudWalletLayout() override { engine::TweenManager::Shared().KillAll(); }

    // An image's centre in reference units from the top-left, as the flights aim.
    static glm::vec2 Centre(const engine::ui::Image& image) {
        std::array<glm::vec3, 4> c;
        image.Rect()->GetWorldCorners(c);
        const glm::vec2 p = (glm::vec2(c[0]) + glm::vec2(c[2])) * 0.5f;
        // Corners are measured upwards from the bottom and targets downwards from the top, so a
        // centre at y 1820 becomes 1920 - 1820 = 100.
        return {p.x, 1920.0f - p.y};
    }

    // Declared first because the driver and the interface are both constructed from its App().
    engine::testing::FramePump pump;
    engine::TweenDriver tweens{pump.App()};
    engine::ui::UiSystem system;
    UiGetCoinEffect* soft = nullptr;
    UiGetCoinEffect* hard = nullptr;
    HudCurrencyView* view = nullptr;
};

TEST_F(HudWalletLayout, TheCountersShowTheAmountsBesideTheCoinAndTheGem) {
    ASSERT_NE(view, nullptr);
    const HudCurrencyView::Parts& parts = view->GetParts();
    ASSERT_NE(parts.softText, nullptr);
    ASSERT_NE(parts.hardIcon, nullptr);
    view->SetSoftCurrencyAmount(1234567);
    view->SetHardCurrencyAmount(42);
    EXPECT_EQ(parts.softText->GetText(), "1234567");
    EXPECT_EQ(parts.hardText->GetText(), "42");
    EXPECT_EQ(parts.softIcon->SpriteName(), "coin");
    EXPECT_EQ(parts.hardIcon->SpriteName(), "gem");
    const glm::vec2 softIcon = Centre(*parts.softIcon), hardIcon = Centre(*parts.hardIcon);
    EXPECT_NEAR(softIcon.x, soft->GetSettings().defaultTarget.x, 0.5f) << "the coins land on the coin";
    EXPECT_NEAR(softIcon.y, soft->GetSettings().defaultTarget.y, 0.5f);
    EXPECT_NEAR(hardIcon.x, hard->GetSettings().defaultTarget.x, 0.5f);
    EXPECT_NEAR(hardIcon.y, hard->GetSettings().defaultTarget.y, 0.5f);
}

TEST_F(HudWalletLayout, TheIconPulsesAsTheCoinsLand) {
    ASSERT_NE(view, nullptr);
    engine::ui::Image& icon = *view->GetParts().softIcon;
    float largest = 1.0f;
    bool ended = false;
    view->PlaySoftCurrencyReward(3, 30, nullptr, [&] { ended = true; });
    // Runs until the callback has fired and the pulse is over, with a cap of 300 frames, five
    // seconds at 60 a second, so a reward that never ends fails the assertion below instead of
    // hanging.
    for (int i = 0; i < 300 && !(ended && !soft->IsTargetPulsing()); ++i) {
        pump.Pump(1, 1.0 / 60.0);
        // The scale is back at 1 by the end, so the peak has to be caught on the way.
        largest = std::max(largest, icon.GetTransform().LocalScale().x);
    }
    ASSERT_TRUE(ended);
    EXPECT_GT(largest, 1.05f);
    pump.Pump(2, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(icon.GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(view->GetParts().hardIcon->GetTransform().LocalScale().x, 1.0f) << "the gem waits";
}

}  // namespace
}  // namespace game
