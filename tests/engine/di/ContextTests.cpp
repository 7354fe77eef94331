/*
 * Builds contexts and checks the order in which they make, initialize, tick, inject and dispose
 * what their installers bind. Services write each step to one global journal, which a test
 * compares with the expected order and clears between phases. The fixture's pump supplies the
 * application and a scene; project, scene and object contexts are tried on them, and plain
 * contexts where no frames are needed. Components are either found in the scene or made by the
 * container, and get their values through Inject.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/di/Context.h"
#include "engine/di/IFixedTickable.h"
#include "engine/di/IInitializable.h"
#include "engine/di/IInjectable.h"
#include "engine/di/ILateTickable.h"
#include "engine/di/ITickable.h"
#include "engine/di/Interfaces.h"
#include "engine/di/ObjectContext.h"
#include "engine/di/ProjectContext.h"
#include "engine/di/SceneContext.h"
#include "engine/rx/IDisposable.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;
using di::Container;
using di::DiError;
using di::Resolver;

// Global because the container makes the services itself, without arguments that could carry a
// list. SetUp empties it before each test.
std::vector<std::string> journal;

// A service in every role, writing what happens to the journal under its name.
template <int N>
struct Service : di::IInitializable, di::ITickable, di::IFixedTickable, di::ILateTickable, rx::IDisposable {
    using Interfaces =
        di::Interfaces<di::IInitializable, di::ITickable, di::IFixedTickable, di::ILateTickable, rx::IDisposable>;
    // Every N is a type of its own, so one container can hold several services and the journal can
    // tell them apart.
    Service() { journal.push_back("make" + std::to_string(N)); }
    void Initialize() override { journal.push_back("init" + std::to_string(N)); }
    void Tick() override { journal.push_back("tick" + std::to_string(N)); }
    void FixedTick() override { journal.push_back("fixed" + std::to_string(N)); }
    void LateTick() override { journal.push_back("late" + std::to_string(N)); }
    void Dispose() override { journal.push_back("dispose" + std::to_string(N)); }
};

// Needs Service<1>, so making it first makes 1 before 2 is initialized.
struct NeedsOne : di::IInitializable {
    using Interfaces = di::Interfaces<di::IInitializable>;
    explicit NeedsOne(Resolver& r) {
        // Needs exactly one ITickable binding in reach: with none it would throw, and with two it
        // would be ambiguous.
        r.Resolve<di::ITickable>();
        journal.push_back("makeNeedsOne");
    }
    void Initialize() override { journal.push_back("initNeedsOne"); }
};

// Lets a test write its bindings in place as a lambda, which AddInstaller passes on to the
// constructor.
struct LambdaInstaller : di::Installer {
    explicit LambdaInstaller(std::function<void(Container&)> f) : install(std::move(f)) {}
    void InstallBindings(Container& c) override { install(c); }
    std::function<void(Container&)> install;
};

struct IHeroFacade {
    virtual ~IHeroFacade() = default;
};
struct HeroFacade : Component, IHeroFacade {};
struct Marker : Component {};
struct Config {
    int value = 0;
};
// Keeps the value it was given and counts the calls, so both a wrong container and a second
// injection show up.
struct Probe : Component, di::IInjectable {
    void Inject(Resolver& r) override {
        config = r.Resolve<Config>();
        ++injected;
    }
    std::shared_ptr<Config> config;
    int injected = 0;
};

class ContextTests : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        Log::SetConsole(false);
    }
    // The console switch is global and would stay off for other tests.
    void TearDown() override { Log::SetConsole(true); }

    engine::testing::FramePump pump;
    // Taken from pump, so it must stay declared after it.
    Scene& scene = pump.TestScene();
};

TEST_F(ContextTests, RolesRunInBindingOrderAndDisposeInReverse) {
    di::ProjectContext context(&pump.App(), &scene);
    context.AddInstaller<LambdaInstaller>([](Container& c) {
        // Bound as 2, 1, 3, so binding order cannot be mistaken for order by number or type.
        c.BindInterfacesTo<Service<2>>().AsSingle();
        c.BindInterfacesTo<Service<1>>().AsSingle();
        c.BindInterfacesTo<Service<3>>().AsSingle();
    });
    context.Build();
    EXPECT_EQ(journal, (std::vector<std::string>{"make2", "make1", "make3", "init2", "init1", "init3"}));
    journal.clear();
    // 0.02 s is one fixed step, so each role runs once: all fixed ticks, then all ticks, then all
    // late ticks.
    pump.Pump(1, 0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"fixed2", "fixed1", "fixed3", "tick2", "tick1", "tick3", "late2",
                                                 "late1", "late3"}));
    journal.clear();
    context.Dispose();
    EXPECT_EQ(journal, (std::vector<std::string>{"dispose3", "dispose1", "dispose2"}));
    journal.clear();
    // A disposed context must no longer be called by the application, even though the context
    // object itself still exists.
    pump.Pump(1, 0.02);
    EXPECT_TRUE(journal.empty());
}

TEST_F(ContextTests, InitializeWaitsForTheWholeContextAndKeepsBindingOrder) {
    di::Context context("Test");
    context.AddInstaller<LambdaInstaller>([](Container& c) {
        c.BindInterfacesTo<NeedsOne>().AsSingle();
        c.BindInterfacesTo<Service<1>>().AsSingle();
    });
    context.Build();
    // NeedsOne is bound first, and its constructor pulls in Service<1>, so make1 comes first.
    // Initialization starts when both exist and goes back to binding order, which puts NeedsOne
    // ahead.
    EXPECT_EQ(journal, (std::vector<std::string>{"make1", "makeNeedsOne", "initNeedsOne", "init1"}));
}

TEST_F(ContextTests, RolesNeedTheRoleAmongTheContracts) {
    di::Context context("Test");
    // Service<1> implements every role, but the class alone is bound, so the context finds no role
    // for it and neither initializes nor disposes it.
    context.AddInstaller<LambdaInstaller>([](Container& c) { c.Bind<Service<1>>().AsEagerSingle(); });
    context.Build();
    context.Dispose();
    EXPECT_EQ(journal, std::vector<std::string>{"make1"});  // made eagerly, but in no role
}

TEST_F(ContextTests, FromHierarchyFindsInactiveObjectsAndFailsClearlyWhenMissing) {
    GameObject& parent = scene.CreateGameObject("Rig");
    GameObject& hero = parent.GetTransform().GetGameObject().CreateChild("Hero");
    HeroFacade& facade = hero.AddComponent<HeroFacade>();
    // Turns off the hero as well, as its child; the search below has to find it all the same.
    parent.SetActive(false);
    scene.CreateGameObject("A").AddComponent<Marker>();
    scene.CreateGameObject("B").AddComponent<Marker>();

    auto& contextObject = scene.CreateGameObject("Context");
    auto& sceneContext = contextObject.AddComponent<di::SceneContext>();
    sceneContext.AddInstaller<LambdaInstaller>([](Container& c) {
        c.Bind<IHeroFacade>().To<HeroFacade>().FromComponentInHierarchy();
        // One binding statement yields both markers, so they are read with ResolveAll.
        c.Bind<Marker>().FromComponentsInHierarchy();
    });
    sceneContext.Build();
    Container& c = sceneContext.GetContainer();
    // The facade is cast because its interface part may lie at another address than the component.
    EXPECT_EQ(c.Resolve<IHeroFacade>().get(), static_cast<IHeroFacade*>(&facade));
    EXPECT_EQ(c.ResolveAll<Marker>().size(), 2u);

    di::Context missing("Island");
    // Points the context at a scene without a HeroFacade, so the build has to fail.
    missing.SetHierarchy(&pump.TestScene("Empty"), nullptr);
    missing.AddInstaller<LambdaInstaller>(
        [](Container& c) { c.Bind<IHeroFacade>().To<HeroFacade>().FromComponentInHierarchy(); });
    LogCapture log;
    try {
        missing.Build();
        FAIL();
    } catch (const DiError& e) {
        EXPECT_NE(std::string(e.what()).find("No HeroFacade found in the hierarchy of context 'Island'"),
                  std::string::npos)
            << e.what();
    }
    // The failure is both logged and thrown on to the caller.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "failed to build"));
}

TEST_F(ContextTests, SceneContextInjectsItsSceneAndObjectContextsTheirOwnSubtree) {
    Probe& loose = scene.CreateGameObject("Loose").AddComponent<Probe>();
    GameObject& building = scene.CreateGameObject("Building");
    auto& objectContext = building.AddComponent<di::ObjectContext>();
    objectContext.AddInstaller<LambdaInstaller>([](Container& c) { c.BindInstance(Config{2}); });
    // Sits below the object context, so it has to get that context's Config{2}, while the loose
    // probe gets the scene's Config{1}.
    Probe& inner = building.CreateChild("Door").AddComponent<Probe>();
    // An inactive object is injected like an active one.
    building.SetActive(false);

    auto& sceneContext = scene.CreateGameObject("Context").AddComponent<di::SceneContext>();
    sceneContext.AddInstaller<LambdaInstaller>([](Container& c) { c.BindInstance(Config{1}); });
    sceneContext.Build();
    EXPECT_EQ(loose.config->value, 1);
    EXPECT_EQ(inner.config->value, 2);
    // Both configs are set, so each probe was injected at least once; a sum of 2 means exactly
    // once. The scene context must therefore leave the building's subtree alone.
    EXPECT_EQ(loose.injected + inner.injected, 2);
    // The object context was given no parent; building the scene context linked it.
    EXPECT_EQ(objectContext.GetContainer().Parent(), &sceneContext.GetContainer());
}

TEST_F(ContextTests, SceneContextIsDisposedWithItsScene) {
    Scene& level = pump.App().Scenes().CreateScene("Level");
    auto& sceneContext = level.CreateGameObject("Context").AddComponent<di::SceneContext>();
    sceneContext.AddInstaller<LambdaInstaller>([](Container& c) { c.BindInterfacesTo<Service<1>>().AsSingle(); });
    sceneContext.Build();
    // Nothing here disposes the context directly; the unload has to do it, and leaves dispose1 as
    // the last entry.
    pump.App().Scenes().UnloadSceneAsync("Level");
    pump.Pump(3);
    EXPECT_EQ(journal.back(), "dispose1");
}

// The game's flow: a scene builder puts the scene context first; it builds when the loaded scene
// wakes, so the scene's components are injected before their Start, and a pool may fill the scene.
TEST_F(ContextTests, ASceneContextBuildsOnAwakeWhenItsSceneLoads) {
    struct Starter : Component, di::IInjectable {
        void Inject(Resolver& r) override { config = r.Resolve<Config>(); }
        // Notes whether injection came first. Checking the config after the frames could not tell,
        // as it is set by then either way.
        void Start() override { configAtStart = config != nullptr; }
        std::shared_ptr<Config> config;
        bool configAtStart = false;
    };
    di::Context project("Project");
    project.AddInstaller<LambdaInstaller>([](Container& c) { c.BindInstance(Config{5}); });
    project.Build();
    Container* parent = &project.GetContainer();
    Starter* starter = nullptr;
    pump.App().Scenes().RegisterScene("Platform", [&](Scene& s) {
        // The test never calls Build on this context; it builds when its object wakes, at the end
        // of the load. The parent has to be built already, since Config comes from there.
        auto& context = s.CreateGameObject("SceneContext").AddComponent<di::SceneContext>(parent, true);
        context.AddInstaller<LambdaInstaller>([](Container& c) {
            // Makes a new object in the scene while the context is being built, so the scene grows
            // during its own wake.
            c.Bind<Marker>().FromNewComponentOnNewGameObject().AsEagerSingle();
            c.BindInterfacesTo<Service<1>>().AsSingle();
        });
        // Set by the builder, which runs during the load, so the pointer is null until then.
        starter = &s.CreateGameObject("Hero").AddComponent<Starter>();
    });
    pump.App().Scenes().LoadSceneAsync("Platform");
    ASSERT_TRUE(pump.PumpUntil([&] { return pump.App().Scenes().IsLoaded("Platform"); }, 10));
    // Gives the woken objects frames to run Start and the first ticks.
    pump.Pump(2);
    ASSERT_NE(starter, nullptr);
    EXPECT_EQ(starter->config->value, 5);
    EXPECT_TRUE(starter->configAtStart);
    EXPECT_NE(pump.App().Scenes().GetSceneByName("Platform")->Find("Marker"), nullptr);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "tick1"), journal.end());
}

TEST_F(ContextTests, ASceneThatDoesNotWireUpIsLoggedAndTheFramesGoOn) {
    pump.App().Scenes().RegisterScene("Broken", [](Scene& s) {
        // The builder itself succeeds; the error comes later, when the context wakes and looks for
        // a HeroFacade. No caller is there to catch it, so it must end in the log and not leave
        // Pump.
        auto& context = s.CreateGameObject("SceneContext").AddComponent<di::SceneContext>(nullptr, true);
        context.AddInstaller<LambdaInstaller>(
            [](Container& c) { c.Bind<IHeroFacade>().To<HeroFacade>().FromComponentInHierarchy(); });
    });
    LogCapture log;
    pump.App().Scenes().LoadSceneAsync("Broken");
    EXPECT_NO_THROW(pump.Pump(5));
    // The context was given no name; the one in the message is the scene's, not that of its
    // object.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No HeroFacade found in the hierarchy of context 'Broken'"));
}

TEST_F(ContextTests, AChildBuiltDuringItsParentsBuildStartsAfterTheParent) {
    GameObject& object = scene.CreateGameObject("Child");
    auto& objectContext = object.AddComponent<di::ObjectContext>();
    objectContext.AddInstaller<LambdaInstaller>([](Container& c) { c.BindInterfacesTo<Service<2>>().AsSingle(); });
    auto& sceneContext = scene.CreateGameObject("Context").AddComponent<di::SceneContext>();
    sceneContext.AddInstaller<LambdaInstaller>([](Container& c) { c.BindInterfacesTo<Service<1>>().AsSingle(); });
    // Builds the object context along the way. Its services are made and initialized after those
    // of the scene, so they can rely on a parent that is ready.
    sceneContext.Build();
    EXPECT_EQ(journal, (std::vector<std::string>{"make1", "init1", "make2", "init2"}));
    journal.clear();
    // Too short for a fixed step, so no fixed entries appear. The parent also ticks before the
    // child.
    pump.Pump(1, 0.001);
    EXPECT_EQ(journal, (std::vector<std::string>{"tick1", "tick2", "late1", "late2"}));
}

TEST_F(ContextTests, QueuedObjectsAreInjectedEachTimeTheChildIsBuilt) {
    struct Proxy : di::IInjectable {
        void Inject(Resolver& r) override { seen.push_back(r.Resolve<Config>()->value); }
        std::vector<int> seen;
    };
    di::Context project("Project");
    project.AddInstaller<LambdaInstaller>([](Container& c) { c.Bind<Proxy>().AsSingle(); });
    project.Build();
    for (int level = 1; level <= 2; ++level) {
        di::Context island("Island", &project.GetContainer());
        island.AddInstaller<LambdaInstaller>([level](Container& c) {
            // Queued before Config is bound in this container, so the injection has to wait until
            // the bindings are in place. The proxy itself comes from the parent.
            c.QueueForInject(c.Resolve<Proxy>());
            c.BindInstance(Config{level});
        });
        island.Build();
    }
    // One proxy outlives both islands and is injected by each in turn, so it sees level 1 and then
    // level 2.
    EXPECT_EQ(project.GetContainer().Resolve<Proxy>()->seen, (std::vector<int>{1, 2}));
}

TEST_F(ContextTests, NewComponentOnNewGameObjectIsMadeAndInjected) {
    di::ProjectContext project(&pump.App(), &scene);
    project.AddInstaller<LambdaInstaller>([](Container& c) {
        c.BindInstance(Config{9});
        c.Bind<Probe>().FromNewComponentOnNewGameObject().AsEagerSingle();
    });
    project.Build();
    // The new object takes the name of the component's type and goes into the scene given to the
    // context.
    GameObject* made = scene.Find("Probe");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetComponent<Probe>()->config->value, 9);
    // The container hands out the component on that object, not a second one.
    EXPECT_EQ(project.GetContainer().Resolve<Probe>().get(), made->GetComponent<Probe>());
}

TEST_F(ContextTests, AComponentDestroyedWhileItsContextLivesIsNoLongerTicked) {
    struct Ticker : Component, di::ITickable {
        using Interfaces = di::Interfaces<di::ITickable>;
        void Tick() override { ++ticks; }
        int ticks = 0;
    };
    GameObject& object = scene.CreateGameObject("Ticker");
    Ticker& ticker = object.AddComponent<Ticker>();
    // Points into the component, so it may be read only before the object is destroyed.
    int* ticks = &ticker.ticks;
    di::ProjectContext project(&pump.App(), &scene);
    project.AddInstaller<LambdaInstaller>(
        [](Container& c) { c.BindInterfacesTo<Ticker>().FromComponentInHierarchy(); });
    project.Build();
    pump.Pump(1);
    EXPECT_EQ(*ticks, 1);
    object.Destroy();
    // The context still holds the binding, so it has to notice that the component is gone each
    // time it ticks.
    pump.Pump(3);  // no crash: the dead component is skipped
    // A request for the dead component gives an error instead of a dangling pointer.
    EXPECT_THROW(project.GetContainer().Resolve<di::ITickable>(), DiError);
}

}  // namespace
