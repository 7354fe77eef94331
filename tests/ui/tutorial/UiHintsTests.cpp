#include "core/config/TutorialConfig.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiBuilder.h"
#include "tests/support/FramePump.h"
#include "ui/tutorial/ActivationDelayHint.h"
#include "ui/tutorial/ArrowsHint.h"
#include "ui/tutorial/ButtonBlockerHint.h"
#include "ui/tutorial/FingerHint.h"
#include "ui/tutorial/MoveHint.h"
#include "ui/tutorial/TutorialHintsController.h"
#include "ui/tutorial/TutorialHintsPrefab.h"
#include "ui/tutorial/ZoneControllHint.h"
#include "ui/widgets/NetButtonBase.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class UiHints : public ::testing::Test {
protected:
    void TearDown() override { engine::TweenManager::Shared().KillAll(); }
    engine::testing::FramePump pump;
    engine::TweenDriver tweens{pump.App()};
    engine::Scene& scene = pump.TestScene();
};

TEST_F(UiHints, ArrowsStartInvisibleThenBlinkBetweenPointFourAndFullWhileOn) {
    auto& object = scene.CreateGameObject("Arrows");
    auto& group = object.AddComponent<engine::ui::CanvasGroup>();
    object.SetActive(false);
    auto& hint = object.AddComponent<ArrowsHint>(ETutorialHint::ToIslandArrows, &group, 0.5f);
    hint.SetActive(true);
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_NEAR(group.Alpha(), ArrowsHint::StartAlpha, 0.05f);
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 90; ++i) {
        pump.Pump(1);
        lowest = std::min(lowest, group.Alpha());
        highest = std::max(highest, group.Alpha());
    }
    EXPECT_NEAR(highest, 1.0f, 0.02f);
    EXPECT_NEAR(lowest, ArrowsHint::StartAlpha, 0.05f);
    hint.SetActive(false);
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_FALSE(hint.IsActive());
}

TEST_F(UiHints, TheMoveHandSlidesDownFadesTheRingAndIsPutBackWhenOff) {
    auto& canvas = engine::ui::UiBuilder::CreateCanvas(scene, "Canvas");
    auto& root = engine::ui::UiBuilder::CreateRect(canvas.Rect(), "Move");
    auto& slider = engine::ui::UiBuilder::CreateSlider(root, "Hand", {40, 200});
    auto& ring = engine::ui::UiBuilder::CreateImage(root, "Ring", glm::vec4(1.0f), {100, 100});
    root.GetGameObject().SetActive(false);
    MoveHint::Timings timings{0.5f, 0.25f, 0.5f, 0.5f};
    auto& hint = root.GetGameObject().AddComponent<MoveHint>(ETutorialHint::Move, &slider,
                                                             std::vector<engine::ui::Graphic*>{&ring}, timings);
    hint.SetActive(true);
    EXPECT_TRUE(hint.IsPlaying());
    pump.PumpSeconds(0.25);
    EXPECT_GT(slider.Value(), 0.2f);
    EXPECT_LT(slider.Value(), 0.8f);
    pump.PumpSeconds(0.4);  // 0.65: down and waiting
    EXPECT_NEAR(slider.Value(), 1.0f, 1e-4f);
    EXPECT_NEAR(ring.Color().a, 1.0f, 1e-4f);
    pump.PumpSeconds(0.35);  // 1.0: half faded
    EXPECT_GT(ring.Color().a, 0.2f);
    EXPECT_LT(ring.Color().a, 0.8f);
    pump.PumpSeconds(0.5);  // 1.5: gone, pausing
    EXPECT_LT(ring.Color().a, 0.05f);
    pump.PumpSeconds(0.32);  // 1.82: a new round of 1.75 s began
    EXPECT_LT(slider.Value(), 0.2f);
    EXPECT_FLOAT_EQ(ring.Color().a, 1.0f);  // every round shows the parts again
    hint.SetActive(false);
    EXPECT_FALSE(hint.IsPlaying());
    EXPECT_FALSE(root.GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(slider.Value(), 0.0f);
    EXPECT_FLOAT_EQ(ring.Color().a, 1.0f);
}

TEST_F(UiHints, TheShippedLayoutGivesTheMainSceneItsMoveAndIslandHintsHidden) {
    TutorialConfig config;
    config.BlinkPeriod = 0.6f;
    TutorialHintsPrefab::BuildMain(scene, config);
    std::vector<ITutorialHint*> hints;
    for (engine::GameObject* top : scene.RootGameObjects())
        for (ITutorialHint* h : top->GetComponentsInChildren<ITutorialHint>(true)) hints.push_back(h);
    ASSERT_EQ(hints.size(), 2u);
    EXPECT_EQ(hints[0]->Type(), ETutorialHint::Move);
    EXPECT_EQ(hints[1]->Type(), ETutorialHint::ToIslandArrows);
    for (ITutorialHint* h : hints) EXPECT_FALSE(dynamic_cast<engine::Component*>(h)->GetGameObject().ActiveSelf());
}

TEST_F(UiHints, AButtonBlockerBlocksItsButtonAndItsBlockableWhileOn) {
    auto& canvas = engine::ui::UiBuilder::CreateCanvas(scene, "Canvas");
    auto& button = engine::ui::UiBuilder::CreateButton(canvas.Rect(), "Map", {200, 100});
    struct Blockable final : IBlockable {
        engine::rx::ReactiveProperty<bool>& IsBlocked() override { return blocked; }
        engine::rx::ReactiveProperty<bool> blocked{false};
    } blockable;
    auto& hint = scene.CreateGameObject("Blocker").AddComponent<ButtonBlockerHint>(ETutorialHint::MapScreenBlock,
                                                                                   &button, &blockable);
    hint.SetActive(true);
    EXPECT_FALSE(button.IsInteractable());
    EXPECT_TRUE(blockable.blocked.Value());
    hint.SetActive(false);
    EXPECT_TRUE(button.IsInteractable());
    EXPECT_FALSE(blockable.blocked.Value());
}

TEST_F(UiHints, AZoneHintActsOnlyOnItsWayOn) {
    auto& zone = scene.CreateGameObject("Zone").AddComponent<engine::BoxCollider>(glm::vec3(1.0f));
    auto& disable = scene.CreateGameObject("Off").AddComponent<ZoneControllHint>(ETutorialHint::MapScreenBlock, &zone,
                                                                                 EZoneControllAction::Disable);
    disable.SetActive(false);
    EXPECT_TRUE(zone.IsEnabled());
    disable.SetActive(true);
    EXPECT_FALSE(zone.IsEnabled());
    EXPECT_FALSE(disable.IsActive());  // the flag is not kept
    disable.SetActive(false);
    EXPECT_FALSE(zone.IsEnabled());
    auto& enable = scene.CreateGameObject("On").AddComponent<ZoneControllHint>(ETutorialHint::MapScreenBlock, &zone,
                                                                               EZoneControllAction::Enable);
    enable.SetActive(true);
    EXPECT_TRUE(zone.IsEnabled());
}

TEST_F(UiHints, AFingerPressesByGrowingToItsScaleAndBackAndIsPutBackWhenOff) {
    auto& canvas = engine::ui::UiBuilder::CreateCanvas(scene, "Canvas");
    auto& finger = engine::ui::UiBuilder::CreateRect(canvas.Rect(), "Finger", {100, 100});
    finger.GetGameObject().SetActive(false);
    auto& hint = finger.GetGameObject().AddComponent<FingerHint>(ETutorialHint::BuyUpgrade, &finger, 0.5f, 0.8f);
    hint.SetActive(true);
    float smallest = 100.0f;
    for (int i = 0; i < 60; ++i) {
        pump.Pump(1);
        smallest = std::min(smallest, finger.SizeDelta().x);
    }
    EXPECT_NEAR(smallest, 80.0f, 1.0f);
    EXPECT_GT(finger.SizeDelta().x, 90.0f);  // on its way back after 1 s
    hint.SetActive(false);
    EXPECT_FALSE(finger.GetGameObject().ActiveSelf());
    EXPECT_EQ(finger.SizeDelta(), glm::vec2(100.0f));
}

TEST_F(UiHints, ADelayedHintAppearsOnceAfterItsTransitionAndStays) {
    auto config = std::make_shared<TutorialConfig>();
    config->CameraHintTransition[ETutorialHint::LookAtNewChicken] = 0.5f;
    auto& object = scene.CreateGameObject("NewChicken");
    int effects = 0;
    auto& hint =
        object.AddComponent<ActivationDelayHint>(ETutorialHint::LookAtNewChicken, config, [&effects] { ++effects; });
    object.SetActive(false);
    hint.SetActive(true);
    pump.PumpSeconds(0.4);
    EXPECT_FALSE(object.ActiveSelf());
    pump.PumpSeconds(0.2);
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_EQ(effects, 1);
    hint.SetActive(false);
    hint.SetActive(true);
    pump.PumpSeconds(1.0);
    EXPECT_TRUE(object.ActiveSelf());  // off never hides it
    EXPECT_EQ(effects, 1);
}

}  // namespace
}  // namespace game
