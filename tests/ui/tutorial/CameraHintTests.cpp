/*
 * Drives one CameraHint component through its timed run and watches the priority of its virtual
 * camera, the joystick switch and the open building. A run goes through a delay, a hold and a
 * blend back, and ends with a completion event that the fixture collects in a list. The first test
 * moves time by hand with Step, while the other two let the pumped scene do it. Make has to come
 * first in a test, since it creates the camera that the checks read.
 */
#include "core/config/TutorialConfig.h"
#include "core/controller/GameEvents.h"
#include "engine/core/GameObject.h"
#include "engine/render/VirtualCamera.h"
#include "farm/buildings/Buildings.h"
#include "hero/control/IJoystickController.h"
#include "tests/support/FramePump.h"
#include "ui/tutorial/CameraHint.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

// Records the switches in order, so a lock followed by an unlock, {false, true}, can be told from
// a missing or repeated call.
struct FakeJoystick final : IJoystickController {
    void SetActive(bool state) override { calls.push_back(state); }
    std::vector<bool> calls;
};

class CameraHints : public ::testing::Test {
protected:
    void SetUp() override {
        config->CameraHintShowDelay[ETutorialHint::ToMapCamera] = 0.5f;
        config->CameraHintShowDuration[ETutorialHint::ToMapCamera] = 2.0f;
        config->CameraHintTransition[ETutorialHint::ToMapCamera] = 1.0f;
        config->CameraHintShowDuration[ETutorialHint::LookAtNewChicken] = 1.0f;
        config->CameraHintTransition[ETutorialHint::LookAtNewChicken] = 0.5f;
        subscription =
            events->OnCameraHintComplete.Subscribe([this](ETutorialHint hint) { completed.push_back(hint); });
        // A building is open beforehand, so a later None shows that the hint closed it.
        buildings->Active.SetValue(EBuilding::Upgrade);
    }
    CameraHint& Make(ETutorialHint type) {
        auto& object = scene.CreateGameObject("CameraHint");
        camera = &object.AddComponent<engine::VirtualCamera>();
        camera->SetPriority(0);
        auto& hint = object.AddComponent<CameraHint>(type, camera);
        // Has to come before SetActive, which can start a run at once when the hint has no delay.
        hint.Construct({buildings, joystick, config, events});
        return hint;
    }

    engine::testing::FramePump pump;
    engine::Scene& scene = pump.TestScene();
    std::shared_ptr<Buildings> buildings = std::make_shared<Buildings>(std::shared_ptr<IGcLevel>());
    std::shared_ptr<FakeJoystick> joystick = std::make_shared<FakeJoystick>();
    std::shared_ptr<TutorialConfig> config = std::make_shared<TutorialConfig>();
    std::shared_ptr<GameEvents> events = std::make_shared<GameEvents>();
    engine::VirtualCamera* camera = nullptr;
    std::vector<ETutorialHint> completed;
    // Declared last and so destroyed first, while the list its callback writes to still exists.
    engine::rx::Disposable subscription;
};

TEST_F(CameraHints, AfterItsDelayTheCameraTakesOverThenBlendsBackAndTheRunIsAnnounced) {
    CameraHint& hint = Make(ETutorialHint::ToMapCamera);
    hint.SetActive(true);
    hint.Step(0.4f);
    EXPECT_EQ(camera->Priority(), 0);
    EXPECT_TRUE(joystick->calls.empty());
    EXPECT_EQ(buildings->Active.Value(), EBuilding::Upgrade);
    hint.Step(0.2f);  // 0.6: active
    EXPECT_EQ(camera->Priority(), CameraHint::ActivePriority);
    EXPECT_EQ(joystick->calls, std::vector<bool>{false});
    EXPECT_EQ(buildings->Active.Value(), EBuilding::None);  // the building screen closes
    hint.Step(1.8f);                                        // 2.4: still held
    EXPECT_EQ(camera->Priority(), CameraHint::ActivePriority);
    // The hold ends at 0.5 + 2.0 = 2.5 and the blend at 3.5, so the checks at 2.4, 2.6, 3.4 and
    // 3.6 lie on either side of each limit.
    hint.Step(0.2f);  // 2.6: let go
    EXPECT_EQ(camera->Priority(), 0);
    EXPECT_TRUE(completed.empty());
    hint.Step(0.8f);  // 3.4: still blending
    EXPECT_TRUE(completed.empty());
    hint.Step(0.2f);  // 3.6
    EXPECT_EQ(joystick->calls, (std::vector<bool>{false, true}));
    EXPECT_EQ(completed, std::vector<ETutorialHint>{ETutorialHint::ToMapCamera});
}

TEST_F(CameraHints, SetOnTwiceItRunsOnceAndSetOffDuringTheRunItStillCompletes) {
    CameraHint& hint = Make(ETutorialHint::LookAtNewChicken);
    hint.SetActive(true);  // no delay: at once
    EXPECT_EQ(camera->Priority(), CameraHint::ActivePriority);
    hint.SetActive(true);
    hint.SetActive(false);
    EXPECT_FALSE(hint.IsActive());
    // The whole run takes 1.0 + 0.5 = 1.5 seconds, so two seconds reach its end.
    pump.PumpSeconds(2.0);
    EXPECT_EQ(completed, std::vector<ETutorialHint>{ETutorialHint::LookAtNewChicken});
    EXPECT_EQ(joystick->calls, (std::vector<bool>{false, true}));
    // Run once for the life of the component.
    hint.SetActive(true);
    pump.PumpSeconds(2.0);
    EXPECT_EQ(completed.size(), 1u);
    EXPECT_EQ(camera->Priority(), 0);
}

TEST_F(CameraHints, OffDoesNotStartARun) {
    CameraHint& hint = Make(ETutorialHint::ToMapCamera);
    hint.SetActive(false);
    // Longer than the 3.5 seconds of a full run, so a run that had started would have been
    // announced by now.
    pump.PumpSeconds(5.0);
    EXPECT_FALSE(hint.HasRun());
    EXPECT_TRUE(completed.empty());
    EXPECT_TRUE(joystick->calls.empty());
}

}  // namespace
}  // namespace game
