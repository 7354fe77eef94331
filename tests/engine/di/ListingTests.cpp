// What a container lists of its bindings (contracts, form, installer) for checks of the wiring,
// and how a missing hierarchy component is reported.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/di/Context.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/di/ObjectContext.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;
using di::Container;

struct IWallet {
    virtual ~IWallet() = default;
};
// The alias lists the contracts that the interface bindings register, in the order the listing
// test expects: IWallet, IInitializable, then Wallet itself when the class is bound too.
struct Wallet : IWallet, di::IInitializable {
    using Interfaces = di::Interfaces<IWallet, di::IInitializable>;
    void Initialize() override {}
};
struct Clock {};
// Pool is nested so that a printed name can be checked for its enclosing class.
struct Outer {
    struct Pool {};
};
struct Badge : Component, IWallet {};

// Binds once before and once after the scope opens, so one installer yields two installer names.
// The scope is a local object that lasts until the method returns; opening it above the first
// binding would put Wallet under HudInstaller too.
struct HudLikeInstaller : di::Installer {
    void InstallBindings(Container& c) override {
        c.BindInterfacesTo<Wallet>().AsSingle();
        di::InstallerScope scope(c, "HudInstaller");
        c.Bind<Clock>().AsTransient();
    }
};

// Lets a test write its bindings inline. The type's name is tested as well: the missing component
// test looks for "installer Lambda" in the error.
struct Lambda : di::Installer {
    explicit Lambda(std::function<void(Container&)> f) : install(std::move(f)) {}
    void InstallBindings(Container& c) override { install(c); }
    std::function<void(Container&)> install;
};

std::vector<std::string> Forms(const Container& c) {
    std::vector<std::string> out;
    for (const auto& b : c.Listing()) out.push_back(b.concrete + ": " + b.Form());
    return out;
}

// The scene and its one Badge must exist before Build, because the hierarchy bindings search that
// scene. Ids keep apart the four bindings of Clock and the four of IWallet. Entries come in the
// order of the Bind calls, and the numbered lookups further down depend on it: inserting a binding
// shifts them.
TEST(ListingTests, EachBindingShowsItsClassContractsAndFormInTheTablesWords) {
    engine::testing::FramePump pump;
    Scene& scene = pump.TestScene("Listing");
    scene.CreateGameObject("Badge").AddComponent<Badge>();
    di::Context context("Listing");
    context.SetHierarchy(&scene, nullptr);
    context.AddInstaller<Lambda>([](Container& c) {
        c.BindInterfacesTo<Wallet>().AsSingle();
        c.BindInterfacesAndSelfTo<Wallet>().WithId("self").AsSingle();
        c.Bind<Clock>().AsTransient();
        c.Bind<Clock>().WithId("eager").AsEagerSingle();
        c.BindInstance(std::make_shared<Outer::Pool>());
        c.Bind<IWallet>().To<Badge>().WithId("found").FromComponentInHierarchy();
        c.Bind<IWallet>().WithId("all").To<Badge>().FromComponentsInHierarchy();
        c.Bind<Clock>().WithId("got").FromGetter<Outer::Pool>([](Outer::Pool&) { return Clock{}; });
        // The form does not mention the method: this entry reads just "Clock: single", and its
        // source field says "method" instead.
        c.Bind<Clock>().WithId("made").FromMethod([](Container&) { return std::make_shared<Clock>(); }).AsSingle();
        c.Bind<Badge>().WithId("eager found").FromComponentInHierarchy().AsEagerSingle();
    });
    context.Build();
    Container& c = context.GetContainer();
    EXPECT_EQ(Forms(c), (std::vector<std::string>{
                            "Wallet: by interfaces, single",
                            "Wallet: by interfaces and class, single",
                            "Clock: transient",
                            "Clock: eager single",
                            "Outer::Pool: instance",
                            "Badge: from hierarchy",
                            "Badge: all from hierarchy",
                            "Clock: from getter, single",
                            "Clock: single",
                            "Badge: from hierarchy, eager single",
                        }));
    const auto listing = c.Listing();
    EXPECT_EQ(listing[0].contracts, (std::vector<std::string>{"IWallet", "IInitializable"}));
    EXPECT_EQ(listing[1].contracts, (std::vector<std::string>{"IWallet", "IInitializable", "Wallet"}));
    EXPECT_EQ(listing[1].id, "self");
    EXPECT_EQ(listing[8].source, "method");
    // Build has already created the eager single, before anything is resolved here.
    EXPECT_TRUE(listing[3].made);
    EXPECT_FALSE(listing[2].made);
    // Resolving through the listing: a transient one makes a new instance each time.
    EXPECT_NE(c.ResolveListed(2), c.ResolveListed(2));
    EXPECT_EQ(c.ResolveListed(0), c.ResolveListed(0));
    EXPECT_EQ(c.ResolveListed(6).size(), 1u);
}

TEST(ListingTests, BindingsNameTheInstallerThatMadeThem) {
    di::Context context("Main");
    context.AddInstaller<HudLikeInstaller>();
    context.Build();
    const auto listing = context.GetContainer().Listing();
    ASSERT_EQ(listing.size(), 2u);
    EXPECT_EQ(listing[0].installer, "HudLikeInstaller");
    EXPECT_EQ(listing[1].installer, "HudInstaller");
}

// The test types live in an unnamed namespace, yet the expected names show no trace of it, while
// the enclosing class is kept. Both ways of asking, by template and by type_info, must agree.
TEST(ListingTests, NestedClassesKeepTheClassTheySitIn) {
    EXPECT_EQ(di::TypeName<Outer::Pool>(), "Outer::Pool");
    EXPECT_EQ(di::TypeNameOf(typeid(Outer::Pool)), "Outer::Pool");
    EXPECT_EQ(di::TypeNameOf(typeid(HudLikeInstaller)), "HudLikeInstaller");
}

// The outer context has no installer, so the error must come from the one on Building_Sell.
// Nothing is resolved here: Build itself has to look the component up and throw.
TEST(ListingTests, AMissingComponentNamesItsObjectSceneAndInstaller) {
    engine::testing::FramePump pump;
    Scene& scene = pump.TestScene("Platform");
    GameObject& building = scene.CreateGameObject("Building_Sell");
    building.AddComponent<di::ObjectContext>().AddInstaller<Lambda>(
        [](Container& c) { c.Bind<IWallet>().To<Badge>().FromComponentInHierarchy(); });
    di::Context context("Platform");
    context.SetHierarchy(&scene, nullptr);
    LogCapture log;
    try {
        context.Build();
        // FAIL records the failure and returns from the test; by default it does not throw, so the
        // catch below cannot swallow it.
        FAIL() << "built without its component";
    } catch (const di::DiError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("No Badge found"), std::string::npos) << what;
        EXPECT_NE(what.find("object 'Building_Sell' of scene 'Platform'"), std::string::npos) << what;
        EXPECT_NE(what.find("installer Lambda"), std::string::npos) << what;
    }
}

// No frame is pumped between Destroy and Build, so the lookup must pass over the Badge as soon as
// its destruction is requested.
TEST(ListingTests, AComponentBeingDestroyedIsNotFound) {
    engine::testing::FramePump pump;
    Scene& scene = pump.TestScene("Main");
    scene.CreateGameObject("Badge").AddComponent<Badge>().Destroy();
    di::Context context("Main");
    context.SetHierarchy(&scene, nullptr);
    context.AddInstaller<Lambda>([](Container& c) { c.Bind<Badge>().FromComponentInHierarchy(); });
    try {
        context.Build();
        FAIL() << "found a component being destroyed";
    } catch (const di::DiError& e) {
        EXPECT_NE(std::string(e.what()).find("scene 'Main'"), std::string::npos) << e.what();
    }
}

}  // namespace
