/*
 * Checks how a circle eraser turns its position in each frame into a sweep from the previous
 * centre to the current one, and how it enters and leaves the eraser lists of the island proxy.
 * The fixture builds a tool with a disc carrying the eraser; tests move the disc, pump a frame and
 * read the sweep. A disabled eraser keeps its last centre, while a finished level load clears it.
 */
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeGcLevel.h"

#include "engine/core/GameObject.h"
#include "world/grass/GrassCircleEraser.h"
#include "world/hub/IslandProxy.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

struct EraserScene : ::testing::Test {
    engine::testing::FramePump pump;
    std::shared_ptr<FakeGcLevel> level = std::make_shared<FakeGcLevel>();
    std::shared_ptr<IslandProxy> proxy = std::make_shared<IslandProxy>(level);
    engine::GameObject& tool = pump.TestScene().CreateGameObject("Saw");
    engine::GameObject& disc = tool.CreateChild("Disc");
    GrassCircleEraser& eraser = disc.AddComponent<GrassCircleEraser>();

    void SetUp() override {
        proxy->Initialize();
        // The radius is half the x scale: 0.8 gives the 0.4 checked below.
        disc.GetTransform().SetLocalScale({0.8f, 1.0f, 0.8f});
        disc.GetTransform().SetPosition({5.0f, 0.0f, 7.0f});
        eraser.SetParent(&tool.GetTransform());
        eraser.SetBend(true);
        eraser.Construct(proxy);
    }
};

TEST_F(EraserScene, FirstSweepStartsWhereTheEraserStands) {
    pump.Pump(1);
    // With no earlier centre both ends are the current one. The plane is x and z, so (5, 0, 7)
    // becomes (5, 7).
    EXPECT_EQ(eraser.EraseData().PreviousPosition, glm::vec2(5.0f, 7.0f));
    EXPECT_EQ(eraser.EraseData().CurrentPosition, glm::vec2(5.0f, 7.0f));
    EXPECT_FLOAT_EQ(eraser.Radius(), 0.4f);
    EXPECT_EQ(proxy->Erasers().size(), 1u);
    EXPECT_EQ(proxy->BendErasers().size(), 1u);

    disc.GetTransform().SetPosition({6.0f, 0.0f, 7.0f});
    pump.Pump(1);
    EXPECT_EQ(eraser.EraseData().PreviousPosition, glm::vec2(5.0f, 7.0f));
    EXPECT_EQ(eraser.EraseData().CurrentPosition, glm::vec2(6.0f, 7.0f));
    const GrassRect bounds = eraser.Bounds();
    // The box holds both circles of the sweep: x from 5 - 0.4 to 6 + 0.4, y from 7 - 0.4.
    EXPECT_FLOAT_EQ(bounds.min.x, 4.6f);
    EXPECT_FLOAT_EQ(bounds.max.x, 6.4f);
    EXPECT_FLOAT_EQ(bounds.min.y, 6.6f);
}

TEST_F(EraserScene, ReenablingSweepsFromTheLastCentreWhileResetStartsAfresh) {
    pump.Pump(1);
    disc.SetActive(false);
    EXPECT_TRUE(proxy->Erasers().empty());
    disc.GetTransform().SetPosition({9.0f, 0.0f, 7.0f});
    disc.SetActive(true);
    EXPECT_EQ(proxy->Erasers().size(), 1u);
    pump.Pump(1);
    EXPECT_EQ(eraser.EraseData().PreviousPosition, glm::vec2(5.0f, 7.0f));
    EXPECT_EQ(eraser.EraseData().CurrentPosition, glm::vec2(9.0f, 7.0f));

    disc.GetTransform().SetPosition({20.0f, 0.0f, 1.0f});
    level->loadingComplete.Execute();  // a new island: the hub resets every eraser
    pump.Pump(1);
    EXPECT_EQ(eraser.EraseData().PreviousPosition, glm::vec2(20.0f, 1.0f));
    EXPECT_EQ(eraser.EraseData().CurrentPosition, glm::vec2(20.0f, 1.0f));
}

TEST_F(EraserScene, SetActiveTwiceRegistersOnce) {
    eraser.SetActive(true);
    eraser.SetActive(true);
    EXPECT_EQ(proxy->Erasers().size(), 1u);
    // One switch-off undoes both calls above, since the list holds the eraser once.
    eraser.SetActive(false);
    EXPECT_TRUE(proxy->Erasers().empty());
}

}  // namespace
}  // namespace game::testing
