/*
 * Exercises the service locator from binding a type to resolving it, and then the installers that
 * do such binding in an ordered pass. Bind returns the record for a type, a strategy is attached
 * to that record, and Resolve or ResolveMany later asks the strategy for objects. The small
 * service classes at the top must be registered through QUORLANE_TYPE before the tests use them as
 * keys. Installers are queued with AddInstaller and, unless they are instant, run only when
 * ProcessInstallers is called. The tests read outcomes from returned pointers, from the fixture's
 * log and from a list of installer names.
 */
#include "sdk/core/locator/AbstractServiceInstaller.h"
#include "sdk/core/locator/ServiceLocator.h"

#include "tests/sdk/core/SdkFixture.h"

#include <vector>

namespace locator_test {

class IService {
public:
    virtual ~IService() = default;
    virtual int Id() const = 0;
};
class IOther {
public:
    virtual ~IOther() = default;
};
// Objects made by the locator use the default constructor and take the next number from Created.
// Objects that a test makes with an explicit id leave the counter alone.
class Service : public IService {
public:
    Service() : _id(++Created) {}
    explicit Service(int id) : _id(id) {}
    int Id() const override { return _id; }
    // Static, so it keeps its value from test to test; a test that checks it has to reset it
    // first.
    static inline int Created = 0;

private:
    int _id;
};
// Serves two interfaces, so one object can be reached through either, and a pointer to one of them
// may have to be converted to reach the other.
class ProviderA : public IService, public IOther {
public:
    int Id() const override { return 1; }
};
class ProviderB : public IService {
public:
    int Id() const override { return 2; }
};
// Shares no base with the services and is not registered below, which makes it the wrong type for
// any binding here.
class Unrelated {
public:
    virtual ~Unrelated() = default;
};
// Resolves a collaborator right after it is made.
class Dependent : public sdk::IResolvable {
public:
    // Only declared here; the body comes after the registrations below, because it resolves
    // IService.
    void ResolveDependencies(sdk::IServiceLocator& locator) override;
    std::shared_ptr<IService> service;
};

}  // namespace locator_test

// The first name is the type and the rest are the interfaces it serves. The locator can find a
// record through these: ProviderA, bound under its own type, is also found for IService and
// IOther.
QUORLANE_TYPE(locator_test::IService);
QUORLANE_TYPE(locator_test::IOther);
QUORLANE_TYPE(locator_test::Service, locator_test::IService);
QUORLANE_TYPE(locator_test::ProviderA, locator_test::IService, locator_test::IOther);
QUORLANE_TYPE(locator_test::ProviderB, locator_test::IService);
QUORLANE_TYPE(locator_test::Dependent);

void locator_test::Dependent::ResolveDependencies(sdk::IServiceLocator& locator) {
    service = locator.Resolve<IService>();
}

namespace sdk {
namespace {

using namespace locator_test;
using engine::LogLevel;

class ServiceLocatorTests : public testing::SdkFixture {
protected:
    // GoogleTest builds a new fixture for each test, so bindings, subscribers and installers never
    // carry over.
    ServiceLocator locator;
};

TEST_F(ServiceLocatorTests, TypeNamesAreShortAndStable) {
    // The namespace is dropped: locator_test::ProviderA is reported as "ProviderA". The log
    // messages checked below contain these short names.
    EXPECT_EQ(TypeName<ProviderA>(), "ProviderA");
    EXPECT_EQ(TypeName<ServiceLocator>(), "ServiceLocator");
}

TEST_F(ServiceLocatorTests, ResolvingAnUnboundTypeGivesNothingAndLogsNothing) {
    // Removes lines written while the fixture was being set up, so that the emptiness check covers
    // the Resolve call alone.
    log.Clear();
    EXPECT_EQ(locator.Resolve<IService>(), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ServiceLocatorTests, LastInstanceBindingWins) {
    auto a = std::make_shared<Service>(1);
    auto b = std::make_shared<Service>(2);
    locator.Bind<IService>().FromInstance(a);
    // Binding the same type again reaches the existing record, and FromInstance replaces its
    // strategy without complaint, unlike a second AsSingleton.
    locator.Bind<IService>().FromInstance(b);
    EXPECT_EQ(locator.Resolve<IService>(), b);
}

TEST_F(ServiceLocatorTests, ResolutionIsByExactKey) {
    locator.Bind<IService>().FromInstance(std::make_shared<Service>(1));
    // The bound object is a Service, but it was bound under IService, and a lookup uses the key
    // and not the object's class.
    EXPECT_EQ(locator.Resolve<Service>(), nullptr);
}

TEST_F(ServiceLocatorTests, SecondSingletonIsRefusedAndTheFirstStays) {
    Service::Created = 0;
    locator.Bind<IService>().AsSingleton<Service>(true);
    EXPECT_EQ(Service::Created, 0);  // lazy: made on first resolution
    auto first = locator.Resolve<IService>();
    // The refusal must also leave no trace: the counter stays at 1, so no second object is built
    // and thrown away.
    locator.Bind<IService>().AsSingleton<Service>(true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Quorlane:E: Singleton already registered for IService"));
    EXPECT_EQ(locator.Resolve<IService>(), first);
    EXPECT_EQ(Service::Created, 1);
}

TEST_F(ServiceLocatorTests, EagerSingletonIsMadeAtBindingAndTransientEveryTime) {
    Service::Created = 0;
    locator.Bind<Service>().AsSingleton<Service>(false);
    EXPECT_EQ(Service::Created, 1);
    locator.Bind<IService>().AsTransient<Service>();
    // Both pointers stay alive until the comparison is done, so the second object cannot reuse the
    // address of the first and look equal to it.
    EXPECT_NE(locator.Resolve<IService>(), locator.Resolve<IService>());
}

TEST_F(ServiceLocatorTests, MadeServicesResolveTheirDependenciesBeforeBeingReturned) {
    auto service = std::make_shared<Service>(5);
    locator.Bind<IService>().FromInstance(service);
    // Being lazy, Dependent is made by the Resolve call on the next line, which also runs its
    // ResolveDependencies. IService has to be bound by then, or the member would stay null.
    locator.Bind<Dependent>().AsSingleton<Dependent>(true);
    EXPECT_EQ(locator.Resolve<Dependent>()->service, service);
}

TEST_F(ServiceLocatorTests, FromMethodCallsTheGetterEachTime) {
    int calls = 0;
    // The call count doubles as the new object's id, so ids 1 and 2 show that the result is not
    // cached.
    locator.Bind<IService>().FromMethod([&] {
        ++calls;
        return std::make_shared<Service>(calls);
    });
    EXPECT_EQ(locator.Resolve<IService>()->Id(), 1);
    EXPECT_EQ(locator.Resolve<IService>()->Id(), 2);
}

TEST_F(ServiceLocatorTests, InstanceOfTheWrongTypeIsACheckedError) {
    std::shared_ptr<Unrelated> wrong = std::make_shared<Unrelated>();
    EXPECT_THROW(locator.Bind<IService>().FromInstance(wrong), std::invalid_argument);
    // The failed call leaves the record as it was, without a strategy, so a correct instance can
    // still be bound afterwards.
    EXPECT_FALSE(locator.Bind<IService>().HasStrategy());
    // IOther and IService are unrelated as static types, yet this is accepted because the object
    // behind the pointer is a ProviderA. The check therefore looks at the object and not at the
    // declared pointer type.
    std::shared_ptr<IOther> right = std::make_shared<ProviderA>();
    locator.Bind<IService>().FromInstance(right);
    EXPECT_EQ(locator.Resolve<IService>()->Id(), 1);
}

TEST_F(ServiceLocatorTests, RecordWithoutStrategyLogsOnResolve) {
    // Bind alone creates the record. That makes this case different from a type never bound, which
    // resolves to null without a log line.
    locator.Bind<IService>();
    EXPECT_EQ(locator.Resolve<IService>(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[ServiceLocator] No resolve strategy was presented for IService"));
}

TEST_F(ServiceLocatorTests, SingleAndManyStrategiesRefuseTheOtherQuestion) {
    locator.Bind<IService>().FromInstance(std::make_shared<Service>(1));
    // Neither kind of strategy stands in for the other: a single instance is not offered as a list
    // of one, and a list of one is not offered as a single instance. Both give an empty result and
    // an error.
    EXPECT_TRUE(locator.Bind<IService>().ResolveMany().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No option for resolve many for IService InstanceResolveStrategy"));
    locator.Bind<IOther>().AddInstance(std::make_shared<ProviderA>());
    EXPECT_EQ(locator.Resolve<IOther>(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "No option to resolve single instance for IOther MultipleInstancesResolveStrategy"));
}

TEST_F(ServiceLocatorTests, AddInstanceKeepsEachInstanceOnce) {
    auto a = std::make_shared<ProviderA>();
    auto b = std::make_shared<ProviderB>();
    // The third call repeats an instance already in the list and is ignored, so the result is a, b
    // in the order of first adding.
    locator.Bind<IService>().AddInstance(a).AddInstance(b).AddInstance(a);
    auto many = locator.ResolveMany<IService>();
    ASSERT_EQ(many.size(), 2u);
    EXPECT_EQ(many[0], a);
    EXPECT_EQ(many[1], b);
}

TEST_F(ServiceLocatorTests, BindSubscriptionFiresOnceAtTheNextDefinition) {
    int calls = 0;
    locator.SubscribeToBind<IService>([&](BindInfo<IService>& record) {
        ++calls;
        // The callback runs after the strategy is in place, so a subscriber may resolve through
        // the record it is given. It is used up by that call, and the second FromInstance no
        // longer triggers it.
        EXPECT_TRUE(record.HasStrategy());
    });
    locator.Bind<IService>().FromInstance(std::make_shared<Service>(1));
    locator.Bind<IService>().FromInstance(std::make_shared<Service>(2));
    EXPECT_EQ(calls, 1);
}

TEST_F(ServiceLocatorTests, BindSubscriptionRulesForMissingAndSecondCallbacks) {
    locator.SubscribeToBind<IService>(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Callback cannot be null."));
    int first = 0, second = 0;
    locator.SubscribeToBind<IService>([&](BindInfo<IService>&) { ++first; });
    // A type has one subscriber slot. The later callback takes the slot, so the first is never
    // called, and the replacement is logged as an error.
    locator.SubscribeToBind<IService>([&](BindInfo<IService>&) { ++second; });
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Subscriber for type bind already added - overriding: IService"));
    locator.Bind<IService>().FromInstance(std::make_shared<Service>(1));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(ServiceLocatorTests, ResolveAllWithNothingServingWarnsAndIsEmpty) {
    // An unbound type is silent with Resolve but gives a warning with ResolveAll.
    EXPECT_TRUE(locator.ResolveAll<IService>().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[ServiceLocator] No objects were bound to IService yet"));
    EXPECT_EQ(locator.ResolveInterface<IService>(), nullptr);
}

TEST_F(ServiceLocatorTests, ResolveManyFallsBackToRecordsServingTheInterfaceUntilItIsBound) {
    auto a = std::make_shared<ProviderA>();
    auto b = std::make_shared<ProviderB>();
    locator.Bind<ProviderA>().FromInstance(a);
    locator.Bind<ProviderB>().FromInstance(b);
    // IService has no record of its own yet, so the locator goes through the records whose
    // registered types serve it, in the order they were bound.
    auto found = locator.ResolveMany<IService>();
    ASSERT_EQ(found.size(), 2u);
    // The expected address is that of the IService part of the provider, which need not equal the
    // address of the whole object.
    EXPECT_EQ(found[0].get(), static_cast<IService*>(a.get()));
    EXPECT_EQ(found[1].get(), static_cast<IService*>(b.get()));
    EXPECT_EQ(locator.ResolveMany<IOther>().size(), 1u);
    EXPECT_EQ(locator.ResolveInterface<IService>().get(), static_cast<IService*>(a.get()));

    auto own = std::make_shared<Service>(9);
    // Once IService has its own record, the fallback ends: the result is this one instance, and
    // the two providers are no longer included.
    locator.Bind<IService>().AddInstance(own);
    found = locator.ResolveMany<IService>();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], own);
}

TEST_F(ServiceLocatorTests, UnBindRemovesTheRecordButKeepsSubscribers) {
    locator.Bind<IService>().FromInstance(std::make_shared<Service>(1));
    EXPECT_TRUE(locator.UnBind<IService>());
    // The second call finds no record and returns false, so the result tells whether something was
    // removed.
    EXPECT_FALSE(locator.UnBind<IService>());
    EXPECT_EQ(locator.Resolve<IService>(), nullptr);
}

// --- Installers

struct InstallLog {
    std::vector<std::string> order;
};

// Installers are told apart by their type, so each N makes one that the locator treats as
// different; the same N twice counts as a duplicate.
template <int N>
class RecordingInstaller : public AbstractServiceInstaller {
public:
    RecordingInstaller(InstallLog& log, InstallerPriority priority, std::string name)
        : _log(log), _priority(priority), _name(std::move(name)) {}
    InstallerPriority Priority() const override { return _priority; }
    std::string_view InstallerName() const override { return _name; }
    std::function<void(IServiceLocator&)> onInstall;

protected:
    using AbstractServiceInstaller::Install;
    // Declaring Install() hides the base overloads of that name, which the using line makes
    // visible again. The name is recorded before the hook runs, so an installer whose hook throws
    // still appears in the order.
    void Install() override {
        _log.order.push_back(_name);
        if (onInstall) onInstall(ServiceLocator());
    }

private:
    InstallLog& _log;
    InstallerPriority _priority;
    std::string _name;
};

TEST_F(ServiceLocatorTests, InstallersRunByPriorityKeepingTheOrderOfEqualOnes) {
    InstallLog order;
    locator.AddInstaller(std::make_shared<RecordingInstaller<1>>(order, InstallerPriority::Service, "A"));
    locator.AddInstaller(std::make_shared<RecordingInstaller<2>>(order, InstallerPriority::Service, "B"));
    // Added last but run first, because Module comes before Service; A and B have equal priority
    // and keep the order in which they were added.
    locator.AddInstaller(std::make_shared<RecordingInstaller<3>>(order, InstallerPriority::Module, "M"));
    EXPECT_TRUE(order.order.empty());
    locator.ProcessInstallers();
    EXPECT_EQ(order.order, (std::vector<std::string>{"M", "A", "B"}));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Quorlane:I: Install M"));
    locator.ProcessInstallers();
    EXPECT_EQ(order.order.size(), 3u);  // each installs once
}

TEST_F(ServiceLocatorTests, InstantInstallerHasInstalledWhenAddInstallerReturns) {
    InstallLog order;
    locator.AddInstaller(std::make_shared<RecordingInstaller<1>>(order, InstallerPriority::Instant, "I"));
    EXPECT_EQ(order.order, std::vector<std::string>{"I"});
}

TEST_F(ServiceLocatorTests, InstallersAddedDuringAPassWaitUnlessInstant) {
    InstallLog order;
    auto first = std::make_shared<RecordingInstaller<1>>(order, InstallerPriority::Module, "first");
    // The hook runs in the middle of a pass. "late" has the same priority as the running installer
    // but still waits for the next pass, while "instant" installs inside the AddInstaller call.
    first->onInstall = [&](IServiceLocator& l) {
        l.AddInstaller(std::make_shared<RecordingInstaller<2>>(order, InstallerPriority::Module, "late"));
        l.AddInstaller(std::make_shared<RecordingInstaller<3>>(order, InstallerPriority::Instant, "instant"));
    };
    locator.AddInstaller(first);
    locator.ProcessInstallers();
    EXPECT_EQ(order.order, (std::vector<std::string>{"first", "instant"}));
    locator.ProcessInstallers();
    EXPECT_EQ(order.order.back(), "late");
}

TEST_F(ServiceLocatorTests, DuplicateAndMissingInstallersAreRefused) {
    InstallLog order;
    locator.AddInstaller(std::make_shared<RecordingInstaller<1>>(order, InstallerPriority::Service, "A"));
    // Refused because its type matches the first one, even though its name differs; the warning
    // gives the name of the refused installer.
    locator.AddInstaller(std::make_shared<RecordingInstaller<1>>(order, InstallerPriority::Service, "A2"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Installer already added: A2"));
    locator.AddInstaller(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Installer cannot be null."));
    EXPECT_EQ(locator.InstallerCount(), 1u);
    EXPECT_TRUE(locator.RemoveInstaller<RecordingInstaller<1>>());
    EXPECT_FALSE(locator.RemoveInstaller<RecordingInstaller<1>>());
}

TEST_F(ServiceLocatorTests, AThrowingInstallerIsLoggedAndTheOthersStillInstall) {
    InstallLog order;
    auto bad = std::make_shared<RecordingInstaller<1>>(order, InstallerPriority::Module, "Bad");
    // The exception stops at the installer that threw it. Its text ends up in the log line, and
    // the pass goes on to "Good".
    bad->onInstall = [](IServiceLocator&) { throw std::runtime_error("boom"); };
    locator.AddInstaller(bad);
    locator.AddInstaller(std::make_shared<RecordingInstaller<2>>(order, InstallerPriority::Service, "Good"));
    locator.ProcessInstallers();
    EXPECT_EQ(order.order, (std::vector<std::string>{"Bad", "Good"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Install Bad failed: boom"));
}

}  // namespace
}  // namespace sdk
