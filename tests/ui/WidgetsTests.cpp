/*
 * Exercises the UI widgets and small helpers on engine objects without a renderer. The UI tests
 * build rectangles under one root canvas, pump a frame or force a layout, then compare anchors,
 * hits and positions with values worked out from the screen size; the scroll tests add a list
 * taller than its viewport to that setup. The camera, clone, quaternion and collider tests stand
 * alone, and those that need frames make their own pump.
 */
#include "core/utils/ColliderMoverOnEnable.h"
#include "core/utils/QuaternionUtil.h"
#include "core/utils/deep_clone.h"
#include "ui/widgets/ActivationButton.h"
#include "ui/widgets/CanvasPositioningExtensions.h"
#include "ui/widgets/SafeArea.h"
#include "ui/widgets/SafeBottomPanel.h"
#include "ui/widgets/Touchable.h"
#include "ui/widgets/camera_size.h"
#include "ui/widgets/ui_extensions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {
namespace {

using engine::ui::UiBuilder;

// A headless UI on a 540 x 960 screen: canvas units are screen pixels x 2.
class UtilsUiTest : public ::testing::Test {
protected:
    UtilsUiTest() : ui(pump.App(), nullptr, nullptr, nullptr) {
        canvas = &UiBuilder::CreateCanvas(pump.TestScene());
        pump.Pump(1);
    }
    engine::ui::RectTransform& Root() { return canvas->Rect(); }

    engine::testing::FramePump pump;
    engine::ui::UiSystem ui;
    engine::ui::Canvas* canvas = nullptr;
};

TEST_F(UtilsUiTest, SafeAreaAnchorsThePanelToTheSafeRectangle) {
    // Position and size in screen pixels, with y counted from the bottom: the area runs from 48 to
    // 864, which over 960 gives the anchors 0.05 and 0.9.
    ui.SetSafeArea({{0, 48}, {540, 960 - 48 - 96}});
    engine::ui::RectTransform& panel = UiBuilder::CreateRect(Root(), "Panel");
    panel.GetGameObject().AddComponent<SafeArea>();
    pump.Pump(1);
    EXPECT_EQ(panel.AnchorMin(), glm::vec2(0.0f, 0.05f));
    EXPECT_EQ(panel.AnchorMax(), glm::vec2(1.0f, 0.9f));
}

TEST_F(UtilsUiTest, SafeAreaWithoutARectTransformLogsAndDestroysItsObject) {
    engine::LogCapture log;
    engine::GameObject& go = pump.TestScene().CreateGameObject("Loose");
    go.AddComponent<SafeArea>();
    // The reference go dangles once the object is destroyed; this handle can still be asked, and
    // turns false.
    engine::Ref<engine::GameObject> ref(go);
    pump.Pump(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Cannot apply safe area - no RectTransform found on Loose"));
    EXPECT_FALSE(ref);
}

TEST_F(UtilsUiTest, SafeBottomPanelGrowsByTheBottomInset) {
    ui.SetSafeArea({{0, 48}, {540, 912}});  // 5% of the screen at the bottom
    engine::ui::RectTransform& bar = UiBuilder::CreateRect(Root(), "Bar", {1080, 200});
    bar.GetGameObject().AddComponent<SafeBottomPanel>();
    pump.Pump(1);
    // The inset is added in canvas units: 48 of 960 pixels is 5% of 1920, so 200 grows to 296.
    EXPECT_FLOAT_EQ(bar.SizeDelta().y, 200.0f + 1920.0f * 0.05f);
}

TEST_F(UtilsUiTest, ActivationButtonTogglesItsTarget) {
    engine::ui::Button& button = UiBuilder::CreateButton(Root(), "Toggle");
    engine::GameObject& target = UiBuilder::CreateRect(Root(), "Panel").GetGameObject();
    button.GetGameObject().AddComponent<ActivationButton>(&button, &target);
    pump.Pump(1);
    button.Click();
    EXPECT_FALSE(target.ActiveSelf());
    button.Click();
    EXPECT_TRUE(target.ActiveSelf());
    target.Destroy();
    pump.Pump(1);
    // There is nothing left to check here; the click only has to return without touching the
    // destroyed target.
    button.Click();  // target gone: nothing happens
}

TEST_F(UtilsUiTest, TouchableTakesTheTouchOverWhatLiesBelow) {
    UiBuilder::CreateButton(Root(), "Below");
    engine::ui::RectTransform& area = UiBuilder::CreateRect(Root(), "Area", {1080, 1920});
    auto& touchable = area.GetGameObject().AddComponent<Touchable>();
    // Lays out at once instead of pumping a frame, so the raycast sees the final rectangles.
    ui.UpdateLayout();
    EXPECT_EQ(ui.Raycast({270, 480}), &touchable);
}

TEST_F(UtilsUiTest, TransformBoundsToGivesTheBoxInTheTargetsSpace) {
    engine::ui::RectTransform& parent = UiBuilder::CreateRect(Root(), "Parent", {400, 400});
    engine::ui::RectTransform& child = UiBuilder::CreateRect(parent, "Child", {100, 50});
    child.SetAnchoredPosition({100, -50});
    // The child's offset from the parent's centre becomes the centre of the box, and its own size
    // is kept.
    const engine::ui::Bounds b = TransformBoundsTo(&child, parent.GetTransform());
    EXPECT_EQ(b.center, glm::vec3(100, -50, 0));
    EXPECT_EQ(b.size, glm::vec3(100, 50, 0));
    // A null source gives default bounds instead of failing.
    EXPECT_EQ(TransformBoundsTo(nullptr, parent.GetTransform()), engine::ui::Bounds{});
}

class ScrollUtilsTest : public UtilsUiTest {
protected:
    ScrollUtilsTest() {
        scroll = &UiBuilder::CreateScrollView(Root(), "Scroll", {800, 1000});
        for (int i = 0; i < 5; ++i) items.push_back(&UiBuilder::CreateRect(*scroll->Content(), "Item", {0, 300}));
        pump.Pump(1);  // content 1500 high in a 1000 high viewport
    }
    engine::ui::ScrollRect* scroll = nullptr;
    // In list order from the top, so the centre of item i lies 150 + 300 * i below the top of the
    // content.
    std::vector<engine::ui::RectTransform*> items;
};

TEST_F(ScrollUtilsTest, NormalizeScrollDistanceDividesByTheHiddenLength) {
    // The second argument is the axis. Vertically 1500 - 1000 = 500 is hidden, so 250 is half of
    // it. An axis with nothing hidden gives 0 rather than a division by zero.
    EXPECT_FLOAT_EQ(NormalizeScrollDistance(*scroll, 1, 250.0f), 0.5f);
    EXPECT_FLOAT_EQ(NormalizeScrollDistance(*scroll, 0, 10.0f), 0.0f);  // same width: no scrolling
    EXPECT_FLOAT_EQ(NormalizeScrollDistance(*scroll, 2, 10.0f), 0.0f);
    EXPECT_THROW(NormalizeScrollDistance(*scroll, 3, 1.0f), std::out_of_range);
}

// Position 1 is the top of the list and 0 the bottom. The content must rise by the item's centre
// minus half the viewport: 750 - 500 = 250 for item 2, hence 1 - 250 / 500 = 0.5. Item 0 would
// need -350, so it stays clamped at the top.
TEST_F(ScrollUtilsTest, ScrollToCeneterBringsTheItemToTheMiddleAsFarAsTheListAllows) {
    // Item 2 (centre 750 below the top) needs the content 250 up: half the hidden 500.
    ScrollToCeneter(*scroll, *items[2]);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-4f);
    ScrollToCeneter(*scroll, *items[4]);  // would need 850: clamped at the bottom
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f);
    ScrollToCeneter(*scroll, *items[0]);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);
}

TEST_F(UtilsUiTest, CanvasPositionsAreRelativeToTheCanvasCentre) {
    using E = CanvasPositioningExtensions;
    // Half is taken off each coordinate before scaling: 0.25 * 1080 = 270 and -0.25 * 1920 = -480.
    // The incoming z is dropped.
    EXPECT_EQ(E::ViewportToCanvasPosition(*canvas, {0.75f, 0.25f, 9.0f}), glm::vec3(270, -480, 0));
    // The top right corner of the screen is half a canvas away from the centre.
    EXPECT_EQ(E::ScreenToCanvasPosition(*canvas, {540, 960, 0}), glm::vec3(540, 960, 0));
    engine::Camera camera;
    camera.SetPosition({0, 0, -10});
    camera.LookAt({0, 0, 0});
    // The point looked at lands on the canvas centre; a point to the right (+x, looking along
    // +z in the left-handed world) lands right of it.
    EXPECT_NEAR(glm::length(E::WorldToCanvasPosition(*canvas, {0, 0, 0}, &camera)), 0.0f, 1e-3f);
    EXPECT_GT(E::WorldToCanvasPosition(*canvas, {1, 0, 0}, &camera).x, 0.0f);
    // The z of a viewport point is the distance in front of the camera, here from -10 to 0.
    EXPECT_NEAR(E::WorldToViewportPoint(camera, 1.0f, {0, 0, 0}).z, 10.0f, 1e-4f);
}

TEST(CamSizeTest, UsesTheMainFramesAspect) {
    engine::testing::FramePump pump;  // no renderer: the 540 x 960 portrait fallback
    // The argument is half the visible height: 8 gives a height of 16 and a width of 16 * 540 /
    // 960 = 9.
    EXPECT_EQ(CamSize(8.0f), glm::vec2(9.0f, 16.0f));
    EXPECT_EQ(CamHalfSize(8.0f), glm::vec2(4.5f, 8.0f));
}

struct CloneRecord {
    std::vector<int> values;
    std::map<std::string, std::string> names;
};
void to_json(nlohmann::json& j, const CloneRecord& r) {
    j = {{"values", r.values}, {"names", r.names}};
}
void from_json(const nlohmann::json& j, CloneRecord& r) {
    j.at("values").get_to(r.values);
    j.at("names").get_to(r.names);
}
// Can be written to JSON but not read back: it is stored as a plain number, and looking up a key
// in a number throws. This makes the reading half of a clone fail.
struct Unreadable {};
void to_json(nlohmann::json& j, const Unreadable&) {
    j = 5;
}
void from_json(const nlohmann::json& j, Unreadable&) {
    j.at("missing");
}

TEST(DeepCloneTest, CopiesEverythingAndPropagatesFailures) {
    CloneRecord original{{1, 2, 3}, {{"a", "b"}}};
    CloneRecord copy = DeepClone(original);
    // Changing the copy's vector and map must leave the original at its old sizes, which shows
    // that no storage is shared.
    copy.values.push_back(4);
    copy.names["c"] = "d";
    EXPECT_EQ(original.values.size(), 3u);
    EXPECT_EQ(original.names.size(), 1u);
    EXPECT_EQ(DeepClone(original).values, original.values);
    EXPECT_THROW(DeepClone(Unreadable{}), nlohmann::json::exception);
}

TEST(QuaternionUtilTest, IntegrateRotationTurnsAtTheAngularVelocity) {
    const glm::quat start(1, 0, 0, 0);
    const glm::vec3 spin(0, 0, 1);  // 1 rad/s about z
    glm::quat q = start;
    // A thousand steps of 1 ms make one second, so the summed turn is 1 rad.
    for (int i = 0; i < 1000; ++i) q = QuaternionUtil::IntegrateRotation(q, spin, 0.001f);
    EXPECT_NEAR(glm::angle(q), 1.0f, 1e-3f);
    EXPECT_EQ(QuaternionUtil::IntegrateRotation(q, spin, 0.0f), q);
    // A quaternion too short to give a direction becomes all zeros instead of being scaled up to
    // unit length.
    EXPECT_EQ(QuaternionUtil::Normalize(glm::quat(0, 0, 0, 1e-6f)), glm::quat(0, 0, 0, 0));
    const glm::vec3 back = QuaternionUtil::DerivToAngVel(q, QuaternionUtil::AngVelToDeriv(q, spin));
    EXPECT_NEAR(glm::length(back - spin), 0.0f, 1e-5f);
}

TEST(QuaternionUtilTest, SmoothDampSettlesOnTheTargetTheShortWayRound) {
    const glm::quat target = glm::angleAxis(1.0f, glm::vec3(0, 1, 0));
    glm::quat rot(1, 0, 0, 0);
    glm::quat deriv(0, 0, 0, 0);
    // Its dot product with the starting rotation is negative, so damping towards it component by
    // component would take the long way. The sign has to be handled inside SmoothDamp.
    const glm::quat flipped(-target.w, -target.x, -target.y, -target.z);  // same rotation
    // deriv carries the velocity from one call to the next, so the same variable must be passed
    // each time. 300 frames are 5 s, or 25 smoothing times.
    for (int i = 0; i < 300; ++i) rot = QuaternionUtil::SmoothDamp(rot, flipped, deriv, 0.2f, 1.0f / 60.0f);
    EXPECT_NEAR(std::abs(glm::dot(rot, target)), 1.0f, 1e-4f);
    EXPECT_GT(rot.w, 0.0f);  // stayed on the near side
    // The derivative stays perpendicular to the rotation; a part along it would change the
    // quaternion's length instead of turning it.
    EXPECT_NEAR(glm::dot(rot, deriv), 0.0f, 1e-5f);
    const glm::quat same = QuaternionUtil::SmoothDamp(rot, target, deriv, 0.2f, 0.0f);
    EXPECT_EQ(same, rot);
}

TEST(ColliderMoverOnEnableTest, SlidesTheCentreOnEveryEnable) {
    engine::testing::FramePump pump;
    engine::TweenDriver tweens(pump.App());
    engine::GameObject& go = pump.TestScene().CreateGameObject("Gate");
    auto& box = go.AddComponent<engine::BoxCollider>();
    auto& mover = go.AddComponent<ColliderMoverOnEnable>(glm::vec3(0, 0, 4), 0.5f);
    // 15 frames are 0.25 s, halfway through the 0.5 s slide; the 30 after them run past its end.
    pump.Pump(15, 1.0 / 60.0);
    EXPECT_GT(box.Center().z, 0.0f);
    EXPECT_LT(box.Center().z, 4.0f);
    pump.Pump(30, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(box.Center().z, 4.0f);

    box.SetCenter(glm::vec3(0, 0, -2));
    mover.SetEnabled(false);
    mover.SetEnabled(true);  // from where it is now
    pump.Pump(1, 1.0 / 60.0);
    // One frame in, the centre is still close to -2. A slide starting again from 0 would fail
    // this.
    EXPECT_LT(box.Center().z, 0.0f);
    // Destroyed with the slide barely begun; the 40 frames that follow outlast the 29 it had left.
    go.Destroy();
    pump.Pump(40, 1.0 / 60.0);  // the tween must not touch the destroyed collider
    // The manager is shared, so this keeps leftover tweens from reaching later tests.
    engine::TweenManager::Shared().KillAll();
}

}  // namespace
}  // namespace game
