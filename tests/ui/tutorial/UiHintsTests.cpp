/*
 * Runs the tutorial's hint components on a test scene and checks how each looks or acts while on
 * and what it leaves behind when off. The fixture supplies a frame pump, a tween driver and a
 * scene; a test builds or attaches a hint, switches it on, pumps time where the hint is animated
 * and reads sizes, alphas, scales or flags. Some tests build the shipped layout through
 * TutorialHintsPrefab and find the hints with HintsOf; there the screens or buildings are put in
 * the scene before the builder that attaches to them.
 */
#include "core/config/TutorialConfig.h"
#include "core/profile/GameProfile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiBuilder.h"
#include "tests/support/FramePump.h"
#include "ui/map/MapIslandView.h"
#include "ui/map/UiMapScreen.h"
#include "ui/screens/UiUpgradeScreen.h"
#include "ui/tutorial/ActivationDelayHint.h"
#include "ui/tutorial/ArrowsHint.h"
#include "ui/tutorial/ButtonBlockerHint.h"
#include "ui/tutorial/FingerHint.h"
#include "ui/tutorial/MapTravelButtonHint.h"
#include "ui/tutorial/MoveHint.h"
#include "ui/tutorial/PointerHint.h"
#include "ui/tutorial/TutorialHintsController.h"
#include "ui/tutorial/TutorialHintsPrefab.h"
#include "ui/tutorial/ZoneControllHint.h"
#include "ui/widgets/NetButtonBase.h"

#include <glm/gtc/quaternion.hpp>

#include <map>

#include <gtest/gtest.h>

namespace game {
namespace {

class UiHints : public ::testing::Test {
protected:
    // The tween manager is shared by the whole process, so a looping tween left by one test would
    // go on into the next and act on objects that are gone.
    void TearDown() override { engine::TweenManager::Shared().KillAll(); }
    // Members are built in this order: the tween driver and the scene reference both come from the
    // pump, so it has to stay first.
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
    // The limits start at the wrong ends so that the first frame replaces both, and sampling every
    // frame catches each end of the blink wherever it falls.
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
    // Slide 0.5 s, wait 0.25 s, fade 0.5 s, pause 0.5 s: the slide ends at 0.5, the fade runs from
    // 0.75 to 1.25 and the round ends at 1.75.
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
    // The steps so far add up to 1.5 s, so this lands 0.07 s into the second round, when the hand
    // is near its start again.
    pump.PumpSeconds(0.32);  // 1.82: a new round of 1.75 s began
    EXPECT_LT(slider.Value(), 0.2f);
    EXPECT_FLOAT_EQ(ring.Color().a, 1.0f);  // every round shows the parts again
    // Switched off in mid slide, so the zero value below is a reset and not where the tween
    // happened to be.
    hint.SetActive(false);
    EXPECT_FALSE(hint.IsPlaying());
    EXPECT_FALSE(root.GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(slider.Value(), 0.0f);
    EXPECT_FLOAT_EQ(ring.Color().a, 1.0f);
}

// Collects hints root by root, inactive objects included, since the builders leave their hints
// hidden. The order of the result follows the scene, and the layout test compares against it.
std::vector<ITutorialHint*> HintsOf(const engine::Scene& scene) {
    std::vector<ITutorialHint*> hints;
    for (engine::GameObject* top : scene.RootGameObjects())
        for (ITutorialHint* h : top->GetComponentsInChildren<ITutorialHint>(true)) hints.push_back(h);
    return hints;
}

TEST_F(UiHints, TheShippedLayoutGivesTheMainSceneItsOverlayHintsHidden) {
    TutorialConfig config;
    config.BlinkPeriod = 0.6f;
    TutorialHintsPrefab::BuildMain(scene, config);
    std::vector<ETutorialHint> types;
    for (ITutorialHint* h : HintsOf(scene)) {
        types.push_back(h->Type());
        EXPECT_FALSE(dynamic_cast<engine::Component*>(h)->GetGameObject().ActiveSelf());
    }
    EXPECT_EQ(types, (std::vector<ETutorialHint>{ETutorialHint::Move, ETutorialHint::ToIslandArrows,
                                                 ETutorialHint::ToMapArrows, ETutorialHint::ToUnload,
                                                 ETutorialHint::ToUpgrade, ETutorialHint::ToMap}));
}

TEST_F(UiHints, TheScreensGetTheirFingersThePulsingTravelButtonAndTheBlockedMapClose) {
    // The screens come before BuildMain, which puts the fingers, the pulse and the block on them;
    // the test above, without screens, gets the overlay hints alone.
    UiMapScreen* map = UiMapScreen::Build(scene, 4);
    UiUpgradeScreen* upgrades = UiUpgradeScreen::Build(scene);
    UiFarmUpgradeScreen* farm = UiFarmUpgradeScreen::Build(scene);
    ASSERT_TRUE(map && upgrades && farm);
    TutorialConfig config;
    config.ButtonAnimationDuration = 0.5f;
    config.ButtonAnimationScale = 1.2f;
    TutorialHintsPrefab::BuildMain(scene, config);
    std::map<ETutorialHint, engine::Component*> byType;
    // One component per type: a second hint of a type would replace the first, and looking up a
    // missing type yields null, which the checks below report.
    for (ITutorialHint* h : HintsOf(scene)) byType[h->Type()] = dynamic_cast<engine::Component*>(h);
    // Each finger sits on the buy button of the upgrade it asks for.
    auto fingerOn = [&](ETutorialHint hint) {
        engine::Component* finger = byType[hint];
        EXPECT_NE(dynamic_cast<FingerHint*>(finger), nullptr);
        if (!finger) return std::string();
        // Climbs from the finger to the button and two parents further, to the object named after
        // the upgrade. A break in the chain gives an empty name, so the comparison fails instead
        // of the test crashing.
        engine::Transform* button = finger->GetTransform().Parent();
        return button && button->Parent() && button->Parent()->Parent()
                   ? button->Parent()->Parent()->GetGameObject().Name()
                   : std::string();
    };
    EXPECT_EQ(fingerOn(ETutorialHint::BuyUpgrade), "SawCount");
    EXPECT_EQ(fingerOn(ETutorialHint::BuyHenhouseUpgrade), "HenhouseChickenAmount");
    // The map's close button stops taking presses while its block is on.
    auto* blocker = dynamic_cast<ButtonBlockerHint*>(byType[ETutorialHint::MapScreenBlock]);
    ASSERT_NE(blocker, nullptr);
    map->GetGameObject().SetActive(true);
    blocker->SetActive(true);
    EXPECT_FALSE(map->GetParts().close->IsInteractable());
    blocker->SetActive(false);
    EXPECT_TRUE(map->GetParts().close->IsInteractable());
    // On level 2 the third tile's travel button (the next island's) pulses.
    auto* pulse = dynamic_cast<MapTravelButtonHint*>(byType[ETutorialHint::MapTransition]);
    ASSERT_NE(pulse, nullptr);
    auto profile = std::make_shared<GameProfile>();
    // Levels count from 1 and tiles from 0, so the level number is itself the index of the next
    // island's tile: level 2 gives tiles[2]. At level 4 of 4 that index is past the end.
    profile->LevelNumber.SetValue(2);
    pulse->Construct(profile);
    pulse->SetActive(true);
    ASSERT_NE(pulse->Pulsing(), nullptr);
    engine::Transform& travel = map->GetParts().tiles[2]->GetParts().travel->GetTransform();
    EXPECT_EQ(pulse->Pulsing(), &travel);
    pump.PumpSeconds(0.5);
    EXPECT_NEAR(travel.LocalScale().x, 1.2f, 0.02f);
    pulse->SetActive(false);
    EXPECT_EQ(travel.LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(pulse->Pulsing(), nullptr);
    // The last island has no next one: nothing pulses.
    profile->LevelNumber.SetValue(4);
    pulse->SetActive(true);
    EXPECT_EQ(pulse->Pulsing(), nullptr);
}

TEST_F(UiHints, APointerTurnsFromItsStartTowardItsTarget) {
    struct Case {
        glm::vec3 toward;
        float degrees;
    };
    // The angles agree with atan2(-z, -x): +z gives atan2(-1, 0) = -90, -z gives 90 and -x gives
    // 0. No direction at all gives 0 as well.
    for (const Case c : {Case{{0, 0, 1}, -90.0f}, Case{{1, 0, 0}, 180.0f}, Case{{-1, 0, 0}, 0.0f},
                         Case{{0, 0, -1}, 90.0f}, Case{{0, 0, 0}, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.toward.x << "," << c.toward.z);
        const glm::vec3 start(3.0f, 2.0f, -1.0f);
        // The target is lifted by 4 to show that height drops out; for the last case it then
        // stands right above the start, and the direction is zero.
        const glm::vec3 dir = PointerHint::Direction(start, start + c.toward * 5.0f + glm::vec3(0, 4, 0));
        EXPECT_NEAR(PointerHint::ScreenAngle(dir), c.degrees, 1e-3f);
    }
    // Only a millionth apart on the ground, though 8 higher: too close to turn toward, so the
    // result is exactly zero and not a noisy unit vector.
    EXPECT_EQ(PointerHint::Direction({1, 0, 1}, {1, 9, 1.000001f}), glm::vec3(0.0f));
}

TEST_F(UiHints, ThePlatformGivesThePointersTheHeroAndTheirBuildingsAndTheArrowNudgesWhileOn) {
    TutorialConfig config;
    config.PointerAnimationDuration = 0.5f;
    config.PointerAnimationScale = 1.5f;
    config.PointerAnimationOffset = 20.0f;
    TutorialHintsPrefab::BuildMain(scene, config);
    // BuildPlatform is given nothing but the scene, so the hero and the building with its zone are
    // put there first, under these names.
    auto& hero = scene.CreateGameObject("Hero");
    hero.GetTransform().SetPosition({0, 0, 0});
    auto& sell = scene.CreateGameObject("Building_Sell");
    sell.CreateChild("Zone").GetTransform().SetPosition({0, 0, 10});
    TutorialHintsPrefab::BuildPlatform(scene);
    PointerHint* pointer = nullptr;
    for (ITutorialHint* h : HintsOf(scene))
        if (h->Type() == ETutorialHint::ToUnload) pointer = dynamic_cast<PointerHint*>(h);
    ASSERT_NE(pointer, nullptr);
    auto* arrow = pointer->GetGameObject().FindInChildren("Arrow", true)->GetComponent<engine::ui::RectTransform>();
    const glm::vec2 size = arrow->SizeDelta();
    pointer->SetActive(true);
    pump.Pump(1);
    // The zone lies toward +z: the pointer turns a quarter clockwise.
    const glm::vec3 euler = glm::degrees(glm::eulerAngles(pointer->GetTransform().LocalRotation()));
    EXPECT_NEAR(euler.z, -90.0f, 1e-2f);
    pump.PumpSeconds(0.5);
    // The pulse is at its far end after one duration. An arrow 100 wide would be about 150 here,
    // and the offset of 20 is applied toward negative x.
    EXPECT_NEAR(arrow->SizeDelta().x, size.x * 1.5f, size.x * 0.1f);
    EXPECT_NEAR(arrow->AnchoredPosition().x, -20.0f, 2.0f);
    pointer->SetActive(false);
    EXPECT_EQ(arrow->SizeDelta(), size);
    EXPECT_EQ(arrow->AnchoredPosition().x, 0.0f);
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
    // Switching off first does nothing, even for a hint that disables.
    disable.SetActive(false);
    EXPECT_TRUE(zone.IsEnabled());
    disable.SetActive(true);
    EXPECT_FALSE(zone.IsEnabled());
    EXPECT_FALSE(disable.IsActive());  // the flag is not kept
    // Off does not undo the change either; reopening the zone takes a second hint with the
    // opposite action, as below.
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
    // Scale 0.8 makes the press a shrink: from 100 down to 80 in 0.5 s, then back.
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
    // The object is hidden before the hint is switched on, so the delay has to run without the
    // object being active.
    object.SetActive(false);
    hint.SetActive(true);
    pump.PumpSeconds(0.4);
    EXPECT_FALSE(object.ActiveSelf());
    pump.PumpSeconds(0.2);
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_EQ(effects, 1);
    hint.SetActive(false);
    // Pumps twice the delay after a second switching on, so a rerun would have counted a second
    // effect.
    hint.SetActive(true);
    pump.PumpSeconds(1.0);
    EXPECT_TRUE(object.ActiveSelf());  // off never hides it
    EXPECT_EQ(effects, 1);
}

}  // namespace
}  // namespace game
