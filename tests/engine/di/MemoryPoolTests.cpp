/*
 * Checks the object pools and factories that a container hands out, with scene objects behind
 * them. A test describes its bindings in a lambda, builds a project context over the pumped scene,
 * then resolves the pool or factory and works with it. Pooled objects are switched on and off and
 * told of it through their spawn and despawn hooks, while a factory product gets a context of its
 * own below the project's. Bindings must be added before Build, and resolving comes after it.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/Context.h"
#include "engine/di/Factory.h"
#include "engine/di/IInjectable.h"
#include "engine/di/MemoryPool.h"
#include "engine/di/ProjectContext.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace engine;
using di::Container;
using di::Resolver;

struct LambdaInstaller : di::Installer {
    explicit LambdaInstaller(std::function<void(Container&)> f) : install(std::move(f)) {}
    void InstallBindings(Container& c) override { install(c); }
    std::function<void(Container&)> install;
};

struct Config {
    int value = 0;
};

// Records what the pool does to it: the counters tell a reused instance from a new one, and config
// stays null until Inject has run. The parameters of OnSpawned match the type arguments of
// HayPool, which are also what Spawn takes.
struct Hay : Component, di::IInjectable {
    void Inject(Resolver& r) override { config = r.Resolve<Config>(); }
    void OnSpawned(glm::vec3 position, int type) {
        GetTransform().SetPosition(position);
        grassType = type;
        ++spawns;
    }
    void OnDespawned() { ++despawns; }
    std::shared_ptr<Config> config;
    int grassType = -1;
    int spawns = 0;
    int despawns = 0;
};

struct HayPool : di::MemoryPool<Hay, glm::vec3, int> {
    using MemoryPool::MemoryPool;
};

// Makes just the object and its component; switching it off and parking it under the group is left
// to the pool.
GameObject& BuildHay(Scene& scene) {
    GameObject& object = scene.CreateGameObject("Hay");
    object.AddComponent<Hay>();
    return object;
}

class MemoryPoolTests : public ::testing::Test {
protected:
    engine::testing::FramePump pump;
    // Must stay declared after pump, which its initializer calls: members are initialized in
    // declaration order.
    Scene& scene = pump.TestScene();

    // Installs, builds and resolves in one go, so it is meant for one call per context. The lambda
    // copies initial and growth and so does not depend on this call's locals. The first test
    // relies on the Config value 4 and the group name "Hays" set here.
    std::shared_ptr<HayPool> MakePool(di::ProjectContext& context, int initial, di::EPoolGrowth growth) {
        context.AddInstaller<LambdaInstaller>([=](Container& c) {
            c.BindInstance(Config{4});
            c.BindMemoryPool<HayPool>(di::PoolSettings{"", &BuildHay, initial, growth, "Hays"});
        });
        context.Build();
        return context.GetContainer().Resolve<HayPool>();
    }
};

TEST_F(MemoryPoolTests, InitialInstancesAreMadeInactiveInjectedAndParkedUnderTheGroup) {
    di::ProjectContext context(&pump.App(), &scene);
    auto pool = MakePool(context, 3, di::EPoolGrowth::OneAtATime);
    EXPECT_EQ(pool->NumTotal(), 3u);
    EXPECT_EQ(pool->NumInactive(), 3u);
    GameObject* group = scene.Find("Hays");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetTransform().ChildCount(), 3u);
    GameObject& first = group->GetTransform().GetChild(0)->GetGameObject();
    EXPECT_FALSE(first.ActiveSelf());
    EXPECT_EQ(first.GetComponent<Hay>()->config->value, 4);
}

// Follows one Hay through spawn, despawn, a refused second despawn and a respawn. The refused call
// must leave the pool intact: the next Spawn returns the same object and the total is still 1.
TEST_F(MemoryPoolTests, SpawnReinitializesAndDespawnParksAgain) {
    di::ProjectContext context(&pump.App(), &scene);
    auto pool = MakePool(context, 1, di::EPoolGrowth::OneAtATime);
    Hay& hay = pool->Spawn(glm::vec3(1, 2, 3), 5);
    EXPECT_TRUE(hay.GetGameObject().ActiveSelf());
    EXPECT_EQ(hay.grassType, 5);
    EXPECT_EQ(hay.GetTransform().Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(pool->NumActive(), 1u);
    pool->Despawn(hay);
    EXPECT_FALSE(hay.GetGameObject().ActiveSelf());
    EXPECT_EQ(hay.despawns, 1);
    EXPECT_THROW(pool->Despawn(hay), std::logic_error);
    Hay& again = pool->Spawn(glm::vec3(0), 6);
    EXPECT_EQ(&again, &hay);  // reused, not made anew
    EXPECT_EQ(again.spawns, 2);
    EXPECT_EQ(pool->NumTotal(), 1u);
}

struct GrowthCase {
    int initial;
    di::EPoolGrowth growth;
    int spawns;
    std::size_t expectedTotal;
    const char* Growth() const { return growth == di::EPoolGrowth::Double ? "Double" : "OneAtATime"; }
    // Googletest finds this by argument-dependent lookup and prints the case with it.
    friend void PrintTo(const GrowthCase& c, std::ostream* os) {
        *os << c.Growth() << " from " << c.initial << ", " << c.spawns << " spawns -> " << c.expectedTotal;
    }
};

// Takes the parameter through WithParamInterface because MemoryPoolTests already derives from
// Test; TestWithParam would bring in a second Test base.
class MemoryPoolGrowthTests : public MemoryPoolTests, public ::testing::WithParamInterface<GrowthCase> {};

// Nothing is despawned, so a Spawn beyond the current total forces growth. Doubling from 4 with 9
// spawns goes to 8 at the fifth and 16 at the ninth. Doubling 0 would stay at 0, so an empty pool
// has to step to 1 first, then 2, then 4 at the third spawn.
TEST_P(MemoryPoolGrowthTests, GrowsByOneOrDoublesWhenEmpty) {
    const GrowthCase& param = GetParam();
    di::ProjectContext context(&pump.App(), &scene);
    auto pool = MakePool(context, param.initial, param.growth);
    for (int i = 0; i < param.spawns; ++i) pool->Spawn(glm::vec3(0), i);
    EXPECT_EQ(pool->NumTotal(), param.expectedTotal);
    EXPECT_EQ(pool->NumActive(), static_cast<std::size_t>(param.spawns));
}

INSTANTIATE_TEST_SUITE_P(Cases, MemoryPoolGrowthTests,
                         ::testing::Values(GrowthCase{0, di::EPoolGrowth::OneAtATime, 3, 3},  // the hay pool
                                           GrowthCase{2, di::EPoolGrowth::OneAtATime, 5, 5},
                                           GrowthCase{4, di::EPoolGrowth::Double, 5, 8},  // the goods pool
                                           GrowthCase{4, di::EPoolGrowth::Double, 9, 16},
                                           GrowthCase{0, di::EPoolGrowth::Double, 3, 4}),
                         [](const auto& info) {
                             // The name is built from growth, start and spawn count, so two cases
                             // must not share all three: googletest requires unique names.
                             const auto& c = info.param;
                             return engine::testing::CaseName(c.Growth(), "from", c.initial, "spawn", c.spawns);
                         });

TEST_F(MemoryPoolTests, PoolObjectsGoWithTheirContext) {
    auto context = std::make_unique<di::ProjectContext>(&pump.App(), &scene);
    auto pool = MakePool(*context, 2, di::EPoolGrowth::OneAtATime);
    Hay& hay = pool->Spawn(glm::vec3(0), 1);
    Ref<Hay> ref(&hay);
    // The test's own pointer goes first, so it cannot keep the pool alive past its context. After
    // that hay must not be touched; ref is asked instead, once a frame has given destruction time
    // to finish.
    pool.reset();
    context.reset();
    pump.Pump(1);
    EXPECT_FALSE(ref.IsAlive());
}

// --- Factories

struct IEmployeeFacade {
    virtual ~IEmployeeFacade() = default;
    virtual glm::vec3 StartPosition() const = 0;
};
struct EmployeeFacade : Component, IEmployeeFacade, di::IInjectable {
    void Inject(Resolver& r) override {
        // The position comes from the product's own context, while Config is found in the parent.
        start = *r.Resolve<glm::vec3>();
        config = r.Resolve<Config>();
    }
    glm::vec3 StartPosition() const override { return start; }
    glm::vec3 start{0};
    std::shared_ptr<Config> config;
};
struct EmployeeInstaller : di::Installer {
    explicit EmployeeInstaller(glm::vec3 p) : position(p) {}
    void InstallBindings(Container& c) override {
        c.BindInstance(position);
        c.Bind<IEmployeeFacade>().To<EmployeeFacade>().FromComponentInHierarchy();
    }
    glm::vec3 position;
};
struct EmployeeFactory : di::Factory<IEmployeeFacade, glm::vec3> {
    using Factory::Factory;
};

// Create passes its argument to settings.installer, and the installer made from it binds the
// position in the product's context. That is how two products of one prefab get x = 1 and x = 2.
// The prefab must be registered under the name in settings.prefab before Create is called.
TEST_F(MemoryPoolTests, FactoryBuildsANewObjectContextPerProduct) {
    pump.App().Prefabs().Register("Employee", [](Scene& s) -> GameObject& {
        GameObject& object = s.CreateGameObject("Employee");
        object.AddComponent<EmployeeFacade>();
        return object;
    });
    di::ProjectContext context(&pump.App(), &scene);
    context.AddInstaller<LambdaInstaller>([](Container& c) {
        c.BindInstance(Config{8});
        di::FactorySettings<glm::vec3> settings;
        settings.prefab = "Employee";
        settings.groupName = "EmployeePool";
        settings.installer = [](const glm::vec3& p) { return std::make_shared<EmployeeInstaller>(p); };
        c.BindFactory<EmployeeFactory>(settings);
    });
    context.Build();
    auto factory = context.GetContainer().Resolve<EmployeeFactory>();
    auto a = factory->Create(glm::vec3(1, 0, 0));
    auto b = factory->Create(glm::vec3(2, 0, 0));
    EXPECT_NE(a, b);
    EXPECT_EQ(a->StartPosition(), glm::vec3(1, 0, 0));
    EXPECT_EQ(b->StartPosition(), glm::vec3(2, 0, 0));
    // The cast is unchecked and relies on EmployeeInstaller binding the interface to
    // EmployeeFacade.
    EXPECT_EQ(static_cast<EmployeeFacade*>(a.get())->config->value, 8);  // from the parent context
    EXPECT_EQ(context.GetContainer().TryResolve<glm::vec3>(), nullptr);  // the position stays in the product's context
    GameObject* group = scene.Find("EmployeePool");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetTransform().ChildCount(), 2u);
}

}  // namespace
