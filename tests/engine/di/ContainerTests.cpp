/*
 * Binds small services in containers and checks what resolving them gives: which object, from
 * which container of a parent chain, how often it is made, and which error comes when it cannot be
 * made. The structs at the top are the services, and they take what they need from the Resolver
 * passed to their constructor. Each test makes its own containers, so bindings do not carry over;
 * the static count in Counter does.
 */
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/di/Context.h"
#include "engine/di/IInitializable.h"
#include "engine/di/ITickable.h"
#include "engine/di/Interfaces.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::di::Container;
using engine::di::DiError;
using engine::di::Resolver;

struct IWallet {
    virtual ~IWallet() = default;
    virtual int Coins() const = 0;
};
struct ISaver {
    virtual ~ISaver() = default;
};
// The alias lists the contracts that the interface bindings use. Two bases let a test ask for one
// object in two ways.
struct Wallet : IWallet, ISaver {
    using Interfaces = engine::di::Interfaces<IWallet, ISaver>;
    int Coins() const override { return 7; }
};
struct Shop {
    // Resolving here makes the wallet before the shop exists, so a missing IWallet makes the
    // creation of the shop fail.
    explicit Shop(Resolver& r) : wallet(r.Resolve<IWallet>()) {}
    std::shared_ptr<IWallet> wallet;
};
struct Counter {
    // Shared by all instances in the process, so a test has to reset it before counting.
    static inline int made = 0;
    Counter() { ++made; }
};
struct Config {
    int value = 0;
};
struct Profile {
    int level = 0;
};
struct ProfileManager {
    std::shared_ptr<Profile> current = std::make_shared<Profile>(Profile{3});
    std::shared_ptr<Profile> GetProfile() const { return current; }
};

// Cycle: A needs B needs A.
struct CycleB;
struct CycleA {
    explicit CycleA(Resolver& r);
};
struct CycleB {
    explicit CycleB(Resolver& r) { r.Resolve<CycleA>(); }
};
// Defined down here because CycleB is only declared, not defined, where CycleA begins.
CycleA::CycleA(Resolver& r) {
    r.Resolve<CycleB>();
}

TEST(ContainerTests, SingleIsOnePerContextAndTransientIsNewEachTime) {
    Container c("Test");
    c.Bind<Counter>().AsSingle();
    c.Bind<Config>().AsTransient();
    Counter::made = 0;
    EXPECT_EQ(Counter::made, 0);  // single is lazy
    EXPECT_EQ(c.Resolve<Counter>(), c.Resolve<Counter>());
    EXPECT_EQ(Counter::made, 1);
    // Both objects are alive during the comparison, so the second cannot have taken over the
    // address of the first.
    EXPECT_NE(c.Resolve<Config>(), c.Resolve<Config>());
}

TEST(ContainerTests, ByInterfacesIsReachableThroughEachInterfaceButNotTheClass) {
    Container c("Test");
    c.BindInterfacesTo<Wallet>().AsSingle();
    auto wallet = c.Resolve<IWallet>();
    auto saver = c.Resolve<ISaver>();
    // The two interface pointers point at different bases inside one Wallet, so both are cast to
    // Wallet before they are compared.
    EXPECT_EQ(static_cast<Wallet*>(wallet.get()), dynamic_cast<Wallet*>(saver.get()));
    // TryResolve answers null for a type that is not bound, where Resolve throws.
    EXPECT_EQ(c.TryResolve<Wallet>(), nullptr);

    Container both("Both");
    both.BindInterfacesAndSelfTo<Wallet>().AsSingle();
    EXPECT_EQ(both.Resolve<Wallet>().get(), static_cast<Wallet*>(both.Resolve<IWallet>().get()));
}

TEST(ContainerTests, ExplicitContractsAndConstructorInjection) {
    Container c("Test");
    c.Bind<IWallet, ISaver>().To<Wallet>().AsSingle();
    c.Bind<Shop>().AsSingle();
    EXPECT_EQ(c.Resolve<Shop>()->wallet->Coins(), 7);
}

TEST(ContainerTests, LookupGoesToTheParentWhenTheChildHasNoBinding) {
    Container project("Project");
    project.BindInterfacesTo<Wallet>().AsSingle();
    Container scene("Scene", &project);
    scene.Bind<Shop>().AsSingle();
    auto shop = scene.Resolve<Shop>();
    // The shop is made in the child but gets the parent's single wallet, not one of its own.
    EXPECT_EQ(shop->wallet, project.Resolve<IWallet>());
    EXPECT_THROW(project.Resolve<Shop>(), DiError);  // parents never see their children
}

TEST(ContainerTests, TheNearestBindingWinsAndResolveAllGathersTheChain) {
    Container project("Project");
    project.BindInstance(Config{1});
    Container scene("Scene", &project);
    scene.BindInstance(Config{2});
    EXPECT_EQ(scene.Resolve<Config>()->value, 2);
    // Resolve stops at the nearest binding; ResolveAll goes on up the chain, nearest first, hence
    // 2 before 1.
    auto all = scene.ResolveAll<Config>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->value, 2);
    EXPECT_EQ(all[1]->value, 1);
}

TEST(ContainerTests, IdentifiersKeepBindingsApart) {
    Container c("Test");
    c.BindInstance(Config{1}).WithId("Platform");
    c.BindInstance(Config{2}).WithId("Island");
    EXPECT_EQ(c.ResolveId<Config>("Platform")->value, 1);
    EXPECT_EQ(c.ResolveId<Config>("Island")->value, 2);
    // A binding with an identifier does not answer a request without one, so both of these find
    // nothing.
    EXPECT_EQ(c.TryResolve<Config>(), nullptr);
    EXPECT_EQ(c.TryResolveId<Config>("Other"), nullptr);
}

TEST(ContainerTests, InstancesAndNumbers) {
    Container c("Test");
    auto config = std::make_shared<Config>(Config{5});
    // Bound as a shared pointer, the very same object comes back. The plain 42 below is also
    // handed out behind a pointer.
    c.BindInstance(config);
    c.BindInstance(42);
    EXPECT_EQ(c.Resolve<Config>(), config);
    EXPECT_EQ(*c.Resolve<int>(), 42);
}

TEST(ContainerTests, FromGetterCallsTheGetterOfAnotherService) {
    Container project("Project");
    project.Bind<ProfileManager>().AsSingle();
    Container scene("Scene", &project);
    // The getter's argument comes from the parent container, and the answer is the profile the
    // manager itself holds, not a copy.
    scene.Bind<Profile>().FromGetter<ProfileManager>([](ProfileManager& m) { return m.GetProfile(); });
    auto manager = project.Resolve<ProfileManager>();
    EXPECT_EQ(scene.Resolve<Profile>(), manager->current);
    EXPECT_EQ(scene.Resolve<Profile>()->level, 3);
}

TEST(ContainerTests, OnInstantiatedRunsRightAfterCreation) {
    Container c("Test");
    std::vector<std::string> seen;
    // Both contracts lead to one single, so resolving through each of them below still calls this
    // once.
    c.BindInterfacesAndSelfTo<Wallet>().AsSingle().OnInstantiated<Wallet>([&](Resolver& r, Wallet& w) {
        seen.push_back("made " + std::to_string(w.Coins()));
        EXPECT_EQ(r.TryResolve<Config>(), nullptr);
    });
    EXPECT_TRUE(seen.empty());
    c.Resolve<IWallet>();
    c.Resolve<Wallet>();
    EXPECT_EQ(seen, std::vector<std::string>{"made 7"});
    // A callback for a type the binding does not make is refused while binding, not at the first
    // resolve.
    EXPECT_THROW(c.Bind<Config>().AsSingle().OnInstantiated<Wallet>([](Resolver&, Wallet&) {}), DiError);
}

TEST(ContainerTests, MovedBindingsAreAnsweredByEachSubContainerAfresh) {
    Container project("Project");
    project.Bind<ProfileManager>().AsSingle();
    project.Bind<Profile>()
        .FromGetter<ProfileManager>([](ProfileManager& m) { return m.GetProfile(); })
        .MoveIntoSubContainers();
    EXPECT_EQ(project.TryResolve<Profile>(), nullptr);
    auto manager = project.Resolve<ProfileManager>();
    auto first = manager->current;
    auto before = std::make_unique<Container>("Main", &project);
    before->ResolveBuildTime();                                // the scene reads the profile when it is built
    manager->current = std::make_shared<Profile>(Profile{1});  // a reset
    // The manager already holds the new profile, but this container keeps the answer it got when
    // it was built.
    EXPECT_EQ(before->Resolve<Profile>(), first);
    Container after("Main", &project);
    // Asked for the first time after the reset, so it gets the new profile; the container nested
    // in it gets the same one.
    EXPECT_EQ(after.Resolve<Profile>(), manager->current);
    Container nested("Platform", &after);
    EXPECT_EQ(nested.Resolve<Profile>(), manager->current);
}

TEST(ContainerTests, ErrorsNameTheTypesInvolved) {
    Container c("Main");
    c.Bind<Shop>().AsSingle();
    try {
        c.Resolve<Shop>();
        // Reached if nothing was thrown, so a missing error cannot pass unnoticed.
        FAIL();
    } catch (const DiError& e) {
        std::string message = e.what();
        EXPECT_NE(message.find("IWallet"), std::string::npos) << message;
        EXPECT_NE(message.find("Shop"), std::string::npos) << message;
        EXPECT_NE(message.find("'Main'"), std::string::npos) << message;
    }
}

TEST(ContainerTests, CyclesAreReportedWithTheirPath) {
    Container c("Test");
    c.Bind<CycleA>().AsSingle();
    c.Bind<CycleB>().AsSingle();
    try {
        // A asks for B, whose constructor asks for A again while A is still being made. Unless
        // this is caught, the constructors would call each other without end.
        c.Resolve<CycleA>();
        FAIL();
    } catch (const DiError& e) {
        EXPECT_NE(std::string(e.what()).find("Circular dependency: CycleA -> CycleB -> CycleA"), std::string::npos)
            << e.what();
    }
}

TEST(ContainerTests, TwoBindingsOfOneTypeAreAmbiguous) {
    Container c("Test");
    c.BindInstance(Config{1});
    c.BindInstance(Config{2});
    // Binding twice is allowed; asking for a single one is the error, while ResolveAll gives both.
    EXPECT_THROW(c.Resolve<Config>(), DiError);
    EXPECT_EQ(c.ResolveAll<Config>().size(), 2u);
}

TEST(ContainerTests, ABindingWithoutScopeFailsTheBuild) {
    engine::di::Context context("Test");
    struct Forgetful : engine::di::Installer {
        // Leaves out AsSingle or AsTransient. The error comes from the build, before IWallet is
        // asked for.
        void InstallBindings(Container& c) override { c.Bind<IWallet>().To<Wallet>(); }
    };
    context.AddInstaller<Forgetful>();
    engine::LogCapture log;
    engine::Log::SetConsole(false);
    EXPECT_THROW(context.Build(), DiError);
    engine::Log::SetConsole(true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "IWallet to Wallet"));
}

struct Renamed {};
}  // namespace

// Stands at global scope, so the unnamed namespace is closed before it and opened again after it.
DI_TYPE_NAME(Renamed, "Platform.Renamed");

namespace {

TEST(ContainerTests, TypeNamesAreShortAndReadable) {
    EXPECT_EQ(engine::di::TypeName<Renamed>(), "Platform.Renamed");
    EXPECT_EQ(engine::di::TypeName<Wallet>(), "Wallet");
    EXPECT_EQ(engine::di::TypeName<engine::di::Container>(), "Container");
    // The rest of the name holds the template arguments as the standard library spells them, so
    // just the start is compared.
    EXPECT_EQ(engine::di::TypeName<std::vector<int>>().substr(0, 7), "vector<");
}

}  // namespace
