/*
 * Sets a buyer demand bubble's icon and a negative amount, then checks that the amount keeps its
 * sign and that the bubble's active state switches its whole game object off and on.
 */
#include "ui/widgets/UiBuyerDemand.h"

#include "engine/core/GameObject.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(UiBuyerDemandTest, ShowsItsIconAndAmountAndHidesWithItsObject) {
    engine::testing::FramePump pump;
    engine::GameObject& go = pump.TestScene().CreateGameObject("Demand");
    auto& bubble = go.AddComponent<UiBuyerDemand>();
    bubble.SetIcon("Goods_Egg");
    bubble.SetAmount(-3);
    EXPECT_EQ(bubble.Icon(), "Goods_Egg");
    EXPECT_EQ(bubble.AmountText(), "-3");
    bubble.SetActive(false);
    EXPECT_FALSE(go.ActiveSelf());
    bubble.SetActive(true);
    EXPECT_TRUE(go.ActiveSelf());
}

}  // namespace
}  // namespace game
