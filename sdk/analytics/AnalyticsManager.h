/*
 * Settings travel from the module installer to the manager: the installer builds an
 * AnalyticsManagerSettings and binds it, and the manager resolves it when Initialize runs. The
 * feature accessors return what ResolveDependencies stored, so they give null before that call or
 * when the locator yielded nothing. The provider list is empty until Initialize fills it, and
 * GetService searches that same list, so a lookup made too early ends in the logged error.
 */
#pragma once
// The analytics module's manager: starts every provider service (highest priority first) under
// the start-up timing of module Analytics, and hands out the feature services and the global
// parameters. Before the providers start, the user service sends the device profile.

#include "sdk/analytics/AbTestsAnalytics.h"
#include "sdk/analytics/AnalyticsGlobalParameters.h"
#include "sdk/analytics/ApplicationHealthAnalytics.h"
#include "sdk/analytics/DeepLinkAnalytics.h"
#include "sdk/analytics/EconomicsAnalytics.h"
#include "sdk/analytics/GameEventsAnalytics.h"
#include "sdk/analytics/IAnalytics.h"
#include "sdk/analytics/MediationAnalytics.h"
#include "sdk/analytics/PurchaseAnalytics.h"
#include "sdk/analytics/RateUsAnalytics.h"
#include "sdk/analytics/RemoteConfigAnalytics.h"
#include "sdk/analytics/ServiceResponseAnalytics.h"
#include "sdk/analytics/TutorialAnalytics.h"
#include "sdk/analytics/UserAnalytics.h"

#include "sdk/core/locator/IResolvable.h"
#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/startup/ServicesInitializer.h"

#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace engine {
// A forward declaration is enough here, since the settings only carry a pointer to the object and
// never look inside it.
class GameObject;
}

namespace sdk {

// The start-up values the manager reads through the locator. They must be bound before the
// manager's Initialize, which otherwise goes on with tracking disabled.
class IAnalyticsManagerSettings {
public:
    virtual ~IAnalyticsManagerSettings() = default;
    virtual bool IsTrackingEnabled() const = 0;
    virtual bool UseLegacyEventSystem() const = 0;
    // Not owned by the settings. Null when the SDK object did not exist at the time the module was
    // initialized.
    virtual engine::GameObject* Parent() const = 0;
    // The reference points into the settings object, so it is valid only while that object lives.
    virtual const std::vector<std::shared_ptr<IAnalytics>>& Services() const = 0;
};

// A fixed snapshot: there are no setters, so a change in tracking permission after construction
// does not show here.
class AnalyticsManagerSettings final : public IAnalyticsManagerSettings {
public:
    // `services` is taken by value and then moved into the field, so a caller that passes an
    // lvalue, as the module installer does, keeps its own list. Both lists share the same provider
    // objects.
    AnalyticsManagerSettings(bool tracking, bool legacy, engine::GameObject* parent,
                             std::vector<std::shared_ptr<IAnalytics>> services)
        : _tracking(tracking), _legacy(legacy), _parent(parent), _services(std::move(services)) {}
    bool IsTrackingEnabled() const override { return _tracking; }
    bool UseLegacyEventSystem() const override { return _legacy; }
    engine::GameObject* Parent() const override { return _parent; }
    const std::vector<std::shared_ptr<IAnalytics>>& Services() const override { return _services; }

private:
    bool _tracking;
    bool _legacy;
    // A plain pointer: this class neither deletes the object nor learns of its destruction.
    engine::GameObject* _parent;
    std::vector<std::shared_ptr<IAnalytics>> _services;
};

// The view of the manager that other code resolves from the locator. GetService is a template and
// so cannot be virtual; it is written once here on top of the virtual Providers, and an
// implementation supplies only the list.
class IAnalyticsManager {
public:
    virtual ~IAnalyticsManager() = default;
    virtual bool IsInitialized() const = 0;
    virtual std::shared_ptr<IMediationAnalyticsService> MediationAnalyticsService() const = 0;
    virtual std::shared_ptr<IGameEventsAnalyticsService> GameEventsAnalyticsService() const = 0;
    // The `sdk::` prefix is needed: inside this class the plain name UserAnalyticsService means
    // this method, not the type.
    virtual std::shared_ptr<sdk::UserAnalyticsService> UserAnalyticsService() const = 0;
    virtual std::shared_ptr<IInAppPurchasesAnalyticsService> InAppPurchasesAnalyticsService() const = 0;
    virtual std::shared_ptr<IEconomicsAnalyticsService> EconomicsAnalyticsService() const = 0;
    virtual std::shared_ptr<ITutorialAnalyticsService> TutorialAnalyticsService() const = 0;
    virtual std::shared_ptr<IRateUsAnalyticsService> RateUsAnalyticsService() const = 0;
    virtual std::shared_ptr<ICrossPromoAnalyticsService> CrossPromoAnalyticsService() const = 0;
    virtual std::shared_ptr<IApplicationHealthAnalyticsService> ApplicationHealthAnalyticsService() const = 0;
    virtual std::shared_ptr<IServiceResponseAnalyticsService> ServiceResponseAnalyticsService() const = 0;
    virtual std::shared_ptr<IDeepLinkAnalyticsService> DeepLinkAnalyticsService() const = 0;
    virtual std::shared_ptr<IRemoteConfigAnalyticsService> RemoteConfigAnalyticsService() const = 0;
    virtual std::shared_ptr<IAbTestsAnalyticsService> AbTestsAnalyticsService() const = 0;
    virtual engine::Routine Initialize() = 0;
    // `mask` is a set of flags, so one call can address several providers: AppMetrica (1) |
    // Firebase (4) gives 5.
    virtual void SetGlobalEventParameter(const std::string& key, JsonValue value, AnalyticsServicesMask mask) = 0;
    virtual void RemoveGlobalEventParameter(const std::string& key, AnalyticsServicesMask mask) = 0;
    virtual void ClearGlobalEventParameters(AnalyticsServicesMask mask) = 0;
    // The started providers, in start order.
    virtual const std::vector<std::shared_ptr<IAnalytics>>& Providers() const = 0;

    // The provider of type T, or null with the error "Service with type T is empty".
    template <Named T>
    std::shared_ptr<T> GetService() const {
        // Walks the list in order and returns the first provider that casts to T, so with two
        // matches the earlier one wins. T may be a concrete provider or an interface it
        // implements. The result shares ownership with the list.
        for (const auto& provider : Providers())
            if (auto typed = std::dynamic_pointer_cast<T>(provider)) return typed;
        // Reached when nothing matched, which includes a call before Initialize, when the list is
        // still empty.
        LogServiceMissing(TypeName<T>());
        return nullptr;
    }

private:
    // Defined in the .cpp, so code that instantiates GetService needs neither the logger nor the
    // formatting header.
    static void LogServiceMissing(std::string_view typeName);
};

// ServicesInitializer supplies the start-up sequence and its completion state, IAnalyticsManager
// the public face, and IResolvable the hook through which the locator is passed in.
class AnalyticsManager final : public ServicesInitializer, public IAnalyticsManager, public IResolvable {
public:
    void ResolveDependencies(IServiceLocator& locator) override;

    // The qualified name matters: an unqualified call would find this override again and recurse
    // without end.
    bool IsInitialized() const override { return ServicesInitializer::IsInitialized(); }
    std::shared_ptr<IMediationAnalyticsService> MediationAnalyticsService() const override { return _mediation; }
    std::shared_ptr<IGameEventsAnalyticsService> GameEventsAnalyticsService() const override { return _gameEvents; }
    std::shared_ptr<sdk::UserAnalyticsService> UserAnalyticsService() const override { return _user; }
    std::shared_ptr<IInAppPurchasesAnalyticsService> InAppPurchasesAnalyticsService() const override {
        return _purchases;
    }
    std::shared_ptr<ICrossPromoAnalyticsService> CrossPromoAnalyticsService() const override { return _crossPromo; }
    std::shared_ptr<IEconomicsAnalyticsService> EconomicsAnalyticsService() const override { return _economics; }
    std::shared_ptr<ITutorialAnalyticsService> TutorialAnalyticsService() const override { return _tutorial; }
    std::shared_ptr<IRateUsAnalyticsService> RateUsAnalyticsService() const override { return _rateUs; }
    std::shared_ptr<IApplicationHealthAnalyticsService> ApplicationHealthAnalyticsService() const override {
        return _health;
    }
    std::shared_ptr<IServiceResponseAnalyticsService> ServiceResponseAnalyticsService() const override {
        return _serviceResponse;
    }
    std::shared_ptr<IDeepLinkAnalyticsService> DeepLinkAnalyticsService() const override { return _deepLink; }
    std::shared_ptr<IRemoteConfigAnalyticsService> RemoteConfigAnalyticsService() const override { return _remotes; }
    std::shared_ptr<IAbTestsAnalyticsService> AbTestsAnalyticsService() const override { return _abTests; }
    engine::Routine Initialize() override;
    void SetGlobalEventParameter(const std::string& key, JsonValue value, AnalyticsServicesMask mask) override;
    void RemoveGlobalEventParameter(const std::string& key, AnalyticsServicesMask mask) override;
    void ClearGlobalEventParameters(AnalyticsServicesMask mask) override;
    // Returns the live field, not a copy. Another Initialize replaces its contents, which
    // invalidates iterators held by a caller.
    const std::vector<std::shared_ptr<IAnalytics>>& Providers() const override { return _providers; }

private:
    // Not owned. Null means ResolveDependencies has not run, and Initialize then falls back to the
    // SDK's locator.
    IServiceLocator* _locator = nullptr;
    std::shared_ptr<IMediationAnalyticsService> _mediation;
    std::shared_ptr<IGameEventsAnalyticsService> _gameEvents;
    // Unlike the other feature services, this one is also used by the manager itself, to send the
    // profile during Initialize.
    std::shared_ptr<sdk::UserAnalyticsService> _user;
    std::shared_ptr<IInAppPurchasesAnalyticsService> _purchases;
    std::shared_ptr<ICrossPromoAnalyticsService> _crossPromo;
    std::shared_ptr<IEconomicsAnalyticsService> _economics;
    std::shared_ptr<ITutorialAnalyticsService> _tutorial;
    std::shared_ptr<IRateUsAnalyticsService> _rateUs;
    std::shared_ptr<IApplicationHealthAnalyticsService> _health;
    std::shared_ptr<IServiceResponseAnalyticsService> _serviceResponse;
    std::shared_ptr<IDeepLinkAnalyticsService> _deepLink;
    std::shared_ptr<IRemoteConfigAnalyticsService> _remotes;
    std::shared_ptr<IAbTestsAnalyticsService> _abTests;
    // Has no accessor: callers reach it through the three global-parameter methods, which do
    // nothing while it is null.
    std::shared_ptr<IAnalyticsGlobalParametersRegistry> _registry;
    // Holds all resolved providers, including those that are not IInitializable and therefore were
    // not started.
    std::vector<std::shared_ptr<IAnalytics>> _providers;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IAnalyticsManagerSettings);
QUORLANE_TYPE(sdk::AnalyticsManagerSettings, sdk::IAnalyticsManagerSettings);
QUORLANE_TYPE(sdk::IAnalyticsManager);
// Lists only IAnalyticsManager as the base, the interface under which the module binds this class.
QUORLANE_TYPE(sdk::AnalyticsManager, sdk::IAnalyticsManager);
