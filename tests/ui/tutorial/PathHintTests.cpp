/*
 * Checks the arrows that lead the hero to a target on three levels: the plain placing of arrows
 * along a list of corners, the PathHint component in a pumped scene, and path finding on a real
 * mesh. Arrows lie 2 units apart, counted from the target back towards the hero. In the scene
 * tests the component asks the fixture's query for a path, keeps the corners of a complete answer
 * and draws them with arrows from a pool. Those tests steer it through the shared status field and
 * the hero's position.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/Installer.h"
#include "engine/di/PoolSettings.h"
#include "engine/di/ProjectContext.h"
#include "engine/nav/NavMesh.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"
#include "ui/tutorial/PathHint.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <vector>

namespace game {
namespace {

using engine::NavPath;
using engine::NavPathStatus;

struct ArrowPoolInstaller : engine::di::Installer {
    void InstallBindings(engine::di::Container& c) override {
        // The size, growth and group set here are what the first scene test sees as 50 arrows, one
        // more at a time, under PathArrows.
        c.BindMemoryPool<PathArrow::Pool>(engine::di::PoolSettings{
            "",
            [](engine::Scene& s) -> engine::GameObject& {
                auto& o = s.CreateGameObject("PathArrow");
                o.AddComponent<PathArrow>();
                return o;
            },
            PathArrow::PathArrowPoolInitialSize, engine::di::EPoolGrowth::OneAtATime, PathArrow::GroupName});
    }
};

// Measures in the ground plane, x and z only, so the height offset of the arrows does not add to
// the distance.
std::vector<float> DistancesFromEnd(const std::vector<PathHint::Placement>& placed, const glm::vec3& end) {
    std::vector<float> out;
    for (const auto& p : placed)
        out.push_back(glm::distance(glm::vec2(p.position.x, p.position.z), glm::vec2(end.x, end.z)));
    return out;
}

TEST(PathHintLay, APathOfFiveGetsArrowsAtZeroTwoAndFourFromTheTarget) {
    // The path is 5 long, so the distances 0, 2 and 4 fit and 6 does not.
    const auto placed = PathHint::Lay({{0, 0, 0}, {5, 0, 0}});
    ASSERT_EQ(placed.size(), 3u);
    const std::vector<float> expected{0.0f, 2.0f, 4.0f};
    const auto got = DistancesFromEnd(placed, {5, 0, 0});
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-5f);
    for (const auto& p : placed) {
        EXPECT_FLOAT_EQ(p.position.y, PathHint::LineVerticalOffset);
        EXPECT_NEAR(p.direction.x, 1.0f, 1e-6f);  // towards the target
    }
}

TEST(PathHintLay, TheSpacingCarriesOverACorner) {
    // 4 up the last leg, then 3 along the first: arrows 2 apart along the whole path.
    const auto placed = PathHint::Lay({{0, 0, 0}, {3, 0, 0}, {3, 0, 4}});
    // The length is 4 + 3 = 7, which gives arrows at 0, 2, 4 and 6. The last one is 2 into the
    // first leg, at x = 3 - 2 = 1.
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_NEAR(placed[0].position.z, 4.0f, 1e-5f);
    EXPECT_NEAR(placed[1].position.z, 2.0f, 1e-5f);
    // This arrow falls exactly on the corner, 4 from the end, and already belongs to the first
    // leg.
    EXPECT_NEAR(placed[2].position.x, 3.0f, 1e-5f);
    EXPECT_NEAR(placed[2].position.z, 0.0f, 1e-5f);
    EXPECT_NEAR(placed[2].direction.x, 1.0f, 1e-6f);  // the first leg's way
    EXPECT_NEAR(placed[3].position.x, 1.0f, 1e-5f);
}

TEST(PathHintLay, RepeatedCornersAndTooFewCornersLayNothingExtra) {
    // One corner or none makes no leg, so there is nothing to lay.
    EXPECT_TRUE(PathHint::Lay({{1, 0, 1}}).empty());
    EXPECT_TRUE(PathHint::Lay({}).empty());
    // The doubled corner is a leg of length zero, which has no direction. Only the 3 units after
    // it count, with arrows at 0 and 2.
    const auto placed = PathHint::Lay({{0, 0, 0}, {0, 0, 0}, {0, 0, 3}});
    EXPECT_EQ(placed.size(), 2u);
}

class PathHintScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The installer has to be added before Build, and the pool can be resolved only after it.
        context.AddInstaller<ArrowPoolInstaller>();
        context.Build();
        pool = context.GetContainer().Resolve<PathArrow::Pool>();
        hero = &scene.CreateGameObject("Hero").GetTransform();
        target = &scene.CreateGameObject("Target").GetTransform();
        target->SetPosition({0, 0, 10});
        hint = &scene.CreateGameObject("PathHint").AddComponent<PathHint>(ETutorialHint::ToUnloadPath, target);
        PathHint::Sources sources;
        sources.hero = hero;
        sources.arrows = pool;
        // Answers with a straight line between both ends and counts the calls. Partial gives the
        // same corners as Complete, so the status alone tells the hint whether to use them;
        // Invalid gives none.
        sources.query = [this](const glm::vec3& from, const glm::vec3& to, NavPath& path) {
            ++queries;
            path.status = status;
            path.corners =
                status == NavPathStatus::Invalid ? std::vector<glm::vec3>{} : std::vector<glm::vec3>{from, to};
        };
        // A fixed frame time keeps the hint's timing independent of the real clock.
        sources.deltaTime = [] { return 1.0f / 60.0f; };
        hint->Construct(sources);
    }

    engine::testing::FramePump pump;
    engine::Scene& scene = pump.TestScene();
    // Takes the app and the scene from the pump, so it has to be declared after it.
    engine::di::ProjectContext context{&pump.App(), &scene};
    std::shared_ptr<PathArrow::Pool> pool;
    engine::Transform* hero = nullptr;
    engine::Transform* target = nullptr;
    PathHint* hint = nullptr;
    NavPathStatus status = NavPathStatus::Complete;
    int queries = 0;
};

TEST_F(PathHintScene, ThePoolStartsWithFiftyArrowsParkedInTheirGroupAndGrowsByOne) {
    EXPECT_EQ(pool->NumTotal(), 50u);
    ASSERT_NE(pool->Group(), nullptr);
    EXPECT_EQ(pool->Group()->Name(), "PathArrows");
    // The loop below empties the pool, so that the next Spawn has to grow it from 50 to 51.
    std::vector<PathArrow*> taken;
    while (pool->NumInactive() > 0) taken.push_back(&pool->Spawn(glm::vec3(0)));
    PathArrow& extra = pool->Spawn(glm::vec3(1, 2, 3));
    EXPECT_EQ(pool->NumTotal(), 51u);
    EXPECT_EQ(extra.GetTransform().Position(), glm::vec3(1, 2, 3));  // placed where asked
}

TEST_F(PathHintScene, WhileOnItLaysArrowsFromTheTargetToTheHeroAndAsksAgainEveryDelay) {
    hint->SetActive(true);
    pump.Pump(2);
    // Distance 10 is the hero's own place and gets no arrow, which is why there are 5 and not 6.
    EXPECT_EQ(hint->ArrowCount(), 5u);  // 10 long: 0, 2, 4, 6, 8 from the target
    EXPECT_EQ(pool->NumActive(), 5u);
    const int asked = queries;
    pump.PumpSeconds(0.6);
    // A range and not an exact count, as the number depends on how much of the delay had passed
    // when the 0.6 seconds began.
    EXPECT_GE(queries - asked, 3);
    EXPECT_LE(queries - asked, 5);
    // The hero walks on: fewer arrows, the rest back in the pool.
    hero->SetPosition({0, 0, 5});
    // Long enough for a new query to see the moved hero. The path is now 5 long, with arrows at 0,
    // 2 and 4.
    pump.PumpSeconds(0.3);
    EXPECT_EQ(hint->ArrowCount(), 3u);
    EXPECT_EQ(pool->NumActive(), 3u);
    hint->SetActive(false);
    EXPECT_EQ(hint->ArrowCount(), 0u);
    EXPECT_EQ(pool->NumActive(), 0u);
    const int afterOff = queries;
    pump.PumpSeconds(0.5);
    EXPECT_EQ(queries, afterOff);  // off: no more queries
}

TEST_F(PathHintScene, APartialOrInvalidQueryKeepsTheLastCompletePathWithItsStartOnTheHero) {
    hint->SetActive(true);
    pump.Pump(2);
    ASSERT_EQ(hint->Corners().size(), 2u);
    for (NavPathStatus bad : {NavPathStatus::Partial, NavPathStatus::Invalid}) {
        status = bad;
        // The hero moves before each bad answer, so the first corner has to follow him while the
        // last stays on the target.
        hero->SetPosition({0, 0, bad == NavPathStatus::Partial ? 2.0f : 4.0f});
        pump.PumpSeconds(0.4);
        ASSERT_EQ(hint->Corners().size(), 2u);
        EXPECT_EQ(hint->Corners().front(), hero->Position());
        EXPECT_EQ(hint->Corners().back(), glm::vec3(0, 0, 10));
    }
    EXPECT_EQ(hint->ArrowCount(), 3u);  // 6 long from z = 4
}

TEST_F(PathHintScene, WithoutACompletePathEverNothingIsDrawn) {
    // Partial from the first query on, so there is no earlier complete path to fall back on.
    status = NavPathStatus::Partial;
    hint->SetActive(true);
    pump.PumpSeconds(0.5);
    EXPECT_EQ(hint->ArrowCount(), 0u);
}

TEST_F(PathHintScene, DisablingTheObjectClearsThePathAndReturnsTheArrows) {
    hint->SetActive(true);
    pump.Pump(2);
    ASSERT_GT(pool->NumActive(), 0u);
    // This switches off the object and not the hint, so the cleanup must not depend on the hint's
    // own SetActive.
    hint->GetGameObject().SetActive(false);
    EXPECT_EQ(pool->NumActive(), 0u);
    EXPECT_TRUE(hint->Corners().empty());
}

TEST_F(PathHintScene, AHintWithoutATargetIgnoresBeingSwitched) {
    auto& lone = scene.CreateGameObject("Lone").AddComponent<PathHint>(ETutorialHint::ToMapPath, nullptr);
    lone.SetActive(true);
    EXPECT_FALSE(lone.IsActive());
}

// The engine's query on a real mesh: around a wall, complete; to a pad no path reaches, partial;
// far off the mesh, invalid.
TEST(NavPathQuery, FindsCompletePartialAndInvalidPaths) {
    engine::NavGeometry g;
    g.AddGround({0, 0, 0}, {20, 0, 20});
    // The wall covers x = 0 to 16 around z = 10 and leaves only x = 16 to 20 open, so a path from
    // z = 2 to z = 18 has to bend there.
    g.AddObstacleBox({8, 1, 10}, {8, 1, 0.5f});
    // A separate pad that begins 10 units beyond the edge of the main ground at x = 20.
    g.AddGround({30, 0, 0}, {34, 0, 4});
    engine::NavMesh mesh;
    ASSERT_TRUE(mesh.Build(g));
    NavPath path;
    ASSERT_TRUE(mesh.CalculatePath({2, 0, 2}, {2, 0, 18}, engine::kNavAllAreas, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);  // round the wall's open end
    EXPECT_NEAR(path.corners.front().x, 2.0f, 0.3f);
    EXPECT_NEAR(path.corners.back().z, 18.0f, 0.3f);
    EXPECT_NEAR(path.corners.front().y, 0.0f, 0.05f);
    bool passesTheGap = false;
    for (const glm::vec3& c : path.corners) passesTheGap |= c.x > 15.5f;
    EXPECT_TRUE(passesTheGap);

    ASSERT_TRUE(mesh.CalculatePath({2, 0, 2}, {32, 0, 2}, engine::kNavAllAreas, path, {40, 4, 40}));
    EXPECT_EQ(path.status, NavPathStatus::Partial);

    EXPECT_FALSE(mesh.CalculatePath({2, 0, 2}, {80, 0, 80}, engine::kNavAllAreas, path));
    EXPECT_EQ(path.status, NavPathStatus::Invalid);
    // The path object is reused, so a failed call must not leave corners from the call before.
    EXPECT_TRUE(path.corners.empty());
}

}  // namespace
}  // namespace game
