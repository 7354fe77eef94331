/*
 * Splits reporting into layers with matching spend and earn calls: the static entry for the game,
 * the service it resolves, and the provider families the service loops over. The service also
 * holds the balances, so the families attach the same ones. A provider's family derives from the
 * abstract base, which sends both kinds of report down one private path.
 */
#pragma once
// Virtual-currency spend and earn reports and the current balances the game tells the SDK.

#include "sdk/analytics/AnalyticsFamily.h"

#include "sdk/core/locator/TypeInfo.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace sdk {

using CurrenciesBalance = std::map<std::string, int>;

// One record serves both spend and earn. The direction is told by the event name alone, as Value
// is unsigned and has no sign to carry it.
struct VirtualCurrencyAnalyticsParams {
    // Members are initialized in the order of their declaration, not of this list, so keep the two
    // in step when adding a field.
    VirtualCurrencyAnalyticsParams(std::string name, std::string category, std::string placement, int currentValue,
                                   std::uint32_t value, std::string type)
        : Name(std::move(name)),
          Category(std::move(category)),
          Placement(std::move(placement)),
          CurrentValue(currentValue),
          Value(value),
          Type(std::move(type)) {}

    std::string Name;
    std::string Category;
    std::string Placement;
    int CurrentValue;  // the balance after the change
    std::uint32_t Value;
    std::string Type;

    EventProperties CreateProperties() const;
};

class IEconomicsAnalytics {
public:
    virtual ~IEconomicsAnalytics() = default;
    // A null custom means no custom parameters. An implementation must accept it, since it is the
    // default of the game's entry.
    virtual void SendVirtualCurrencySpend(const VirtualCurrencyAnalyticsParams& params,
                                          const AnalyticsEventCustomParameters* custom) = 0;
    virtual void SendVirtualCurrencyEarn(const VirtualCurrencyAnalyticsParams& params,
                                         const AnalyticsEventCustomParameters* custom) = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IEconomicsAnalytics);

namespace sdk {

// Its send calls look like those of IEconomicsAnalytics, but it is a separate type, so resolving
// the service and collecting the families cannot be mixed up.
class IEconomicsAnalyticsService {
public:
    virtual ~IEconomicsAnalyticsService() = default;
    virtual void SendVirtualCurrencySpend(const VirtualCurrencyAnalyticsParams& params,
                                          const AnalyticsEventCustomParameters* custom) = 0;
    virtual void SendVirtualCurrencyEarn(const VirtualCurrencyAnalyticsParams& params,
                                         const AnalyticsEventCustomParameters* custom) = 0;
    virtual void SetCurrenciesBalance(const CurrenciesBalance& balance) = 0;
    virtual CurrenciesBalance GetCurrenciesBalance() const = 0;
};

class EconomicsAnalyticsService final : public IEconomicsAnalyticsService {
public:
    void SendVirtualCurrencySpend(const VirtualCurrencyAnalyticsParams& params,
                                  const AnalyticsEventCustomParameters* custom) override;
    void SendVirtualCurrencyEarn(const VirtualCurrencyAnalyticsParams& params,
                                 const AnalyticsEventCustomParameters* custom) override;
    // The whole map is replaced, not merged: after {coins 5, gems 2}, setting {coins 4} leaves no
    // gems, and later events carry coins only.
    void SetCurrenciesBalance(const CurrenciesBalance& balance) override { _balance = balance; }
    // Returns a copy, so a caller may keep it across a later SetCurrenciesBalance.
    CurrenciesBalance GetCurrenciesBalance() const override { return _balance; }

private:
    // Held in memory only and empty at the start, so a new service reports no "balance" until the
    // game sets one.
    CurrenciesBalance _balance;
};

// Base of the providers' economy families: "virtual_currency_spend" / "virtual_currency_earn".
class AbstractEconomicsAnalytics : public IEconomicsAnalytics, protected AnalyticsFamilyBase {
public:
    using AnalyticsFamilyBase::AnalyticsFamilyBase;
    void SendVirtualCurrencySpend(const VirtualCurrencyAnalyticsParams& params,
                                  const AnalyticsEventCustomParameters* custom) override;
    void SendVirtualCurrencyEarn(const VirtualCurrencyAnalyticsParams& params,
                                 const AnalyticsEventCustomParameters* custom) override;

    // The system value wins a conflict (logged).
    static void MergeCustomParams(JsonObject& properties, const JsonObject& custom);
    // "balance" = the current balances, unless the properties have one or there are none.
    static void AddBalance(JsonObject& properties);

private:
    // The path behind both public sends, which differ only in the event name they pass.
    void SendCurrencyEvent(const std::string& eventName, const VirtualCurrencyAnalyticsParams& params,
                           const AnalyticsEventCustomParameters* custom);
};

// The game's entry: resolves the feature service once it is installed. A report made before
// that is dropped, and the next report looks again.
class EconomicsEvents {
public:
    static void SendVirtualCurrencySpend(const VirtualCurrencyAnalyticsParams& params,
                                         const AnalyticsEventCustomParameters* custom = nullptr);
    static void SendVirtualCurrencyEarn(const VirtualCurrencyAnalyticsParams& params,
                                        const AnalyticsEventCustomParameters* custom = nullptr);
    // Balances set before the service is installed are dropped, not held for later, so the game
    // has to set them again.
    static void SetCurrenciesBalance(const CurrenciesBalance& balance);
    static CurrenciesBalance GetCurrenciesBalance();
    // Tests: forget the resolved service.
    static void Reset();

private:
    // Null until the service is installed, so each caller checks it. The returned pointer keeps
    // the service alive for the length of the call.
    static std::shared_ptr<IEconomicsAnalyticsService> Service();
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IEconomicsAnalyticsService);
QUORLANE_TYPE(sdk::EconomicsAnalyticsService, sdk::IEconomicsAnalyticsService);
