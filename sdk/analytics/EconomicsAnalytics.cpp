/*
 * Passes each virtual-currency spend or earn from the game to the provider families as an
 * analytics event. A report enters through the static entry, which finds the feature service, and
 * the service hands it to the families it collects at that moment. A family builds the properties,
 * adds the balances, merges the custom parameters and sends. The balances take the other way
 * round: the game stores them in the service and the families read them back through the same
 * static entry, so they must be set before a report that should carry them.
 */
#include "sdk/analytics/EconomicsAnalytics.h"

#include "sdk/analytics/AnalyticsValueText.h"

#include <fmt/format.h>

namespace sdk {

EventProperties VirtualCurrencyAnalyticsParams::CreateProperties() const {
    return MakeProperties({{"name", Name},
                           {"category", Category},
                           {"placement", Placement},
                           {"current_value", CurrentValue},
                           {"value", Value},
                           {"type", Type}});
}

void EconomicsAnalyticsService::SendVirtualCurrencySpend(const VirtualCurrencyAnalyticsParams& params,
                                                         const AnalyticsEventCustomParameters* custom) {
    // The families are collected for each report and no list is kept. With no family the loop does
    // nothing and the report is gone, without a log from here.
    for (auto& family : CollectFamilies<IEconomicsAnalytics>()) family->SendVirtualCurrencySpend(params, custom);
}

void EconomicsAnalyticsService::SendVirtualCurrencyEarn(const VirtualCurrencyAnalyticsParams& params,
                                                        const AnalyticsEventCustomParameters* custom) {
    for (auto& family : CollectFamilies<IEconomicsAnalytics>()) family->SendVirtualCurrencyEarn(params, custom);
}

void AbstractEconomicsAnalytics::SendVirtualCurrencySpend(const VirtualCurrencyAnalyticsParams& params,
                                                          const AnalyticsEventCustomParameters* custom) {
    SendCurrencyEvent("virtual_currency_spend", params, custom);
}

void AbstractEconomicsAnalytics::SendVirtualCurrencyEarn(const VirtualCurrencyAnalyticsParams& params,
                                                         const AnalyticsEventCustomParameters* custom) {
    SendCurrencyEvent("virtual_currency_earn", params, custom);
}

// The order of the steps decides who wins a key, as the later steps keep what is already there:
// the params' own fields first, then the balances, the custom parameters last. A custom "value" is
// thus rejected, while a custom "balance" gets in only when no balances are set.
void AbstractEconomicsAnalytics::SendCurrencyEvent(const std::string& eventName,
                                                   const VirtualCurrencyAnalyticsParams& params,
                                                   const AnalyticsEventCustomParameters* custom) {
    auto properties = params.CreateProperties();
    AddBalance(*properties);
    // Custom parameters are resolved by the provider's name, so without a provider service they
    // are skipped. A null result means there is nothing to merge.
    if (custom && Service()) {
        if (auto resolved = custom->ResolveFor(Service()->ServiceName(), nullptr))
            MergeCustomParams(*properties, *resolved);
    }
    Send(eventName, std::move(properties), nullptr);
}

void AbstractEconomicsAnalytics::AddBalance(JsonObject& properties) {
    if (properties.Contains("balance")) return;
    // This is a copy, empty when no service is installed, so an event gets no empty "balance"
    // object.
    const CurrenciesBalance balance = EconomicsEvents::GetCurrenciesBalance();
    if (balance.empty()) return;
    JsonObject copy;
    for (const auto& [name, amount] : balance) copy.Set(name, amount);
    properties.Set("balance", std::move(copy));
}

void AbstractEconomicsAnalytics::MergeCustomParams(JsonObject& properties, const JsonObject& custom) {
    for (const auto& [key, value] : custom) {
        if (const JsonValue* existing = properties.Find(key)) {
            // Before C++20 a lambda could not capture a structured binding, so key and value are
            // captured again as plain references.
            Quorlane::Logger().LogError([&, &key = key, &value = value] {
                return fmt::format(
                    "[EconomicsAnalytics] Custom parameter '{}' conflicts with a system parameter. Decision: keep "
                    "system value '{}'. Rejected custom source value '{}'.",
                    key, AnalyticsValueText(*existing), AnalyticsValueText(value));
            });
            continue;
        }
        properties.Set(key, value);
    }
}

namespace {
// Weak: the locator owns the service, and a new SDK (tests) makes a new one.
std::weak_ptr<IEconomicsAnalyticsService>& Resolved() {
    // The static is built on the first call, so a report made during another unit's static
    // initialization finds a valid, empty pointer.
    static std::weak_ptr<IEconomicsAnalyticsService> service;
    return service;
}
}  // namespace

std::shared_ptr<IEconomicsAnalyticsService> EconomicsEvents::Service() {
    // The lock also keeps the service alive for the caller. It fails once the last owner is gone,
    // and the locator is asked again.
    if (auto kept = Resolved().lock()) return kept;
    auto service = Quorlane::ServiceLocator().Resolve<IEconomicsAnalyticsService>();
    if (service) Resolved() = service;
    return service;
}

void EconomicsEvents::Reset() {
    Resolved().reset();
}

void EconomicsEvents::SendVirtualCurrencySpend(const VirtualCurrencyAnalyticsParams& params,
                                               const AnalyticsEventCustomParameters* custom) {
    if (auto service = Service())
        service->SendVirtualCurrencySpend(params, custom);
    else
        Quorlane::Logger().LogWarning(
            "[EconomicsEvents] Analytics are not installed yet: virtual_currency_spend dropped");
}

void EconomicsEvents::SendVirtualCurrencyEarn(const VirtualCurrencyAnalyticsParams& params,
                                              const AnalyticsEventCustomParameters* custom) {
    if (auto service = Service())
        service->SendVirtualCurrencyEarn(params, custom);
    else
        Quorlane::Logger().LogWarning(
            "[EconomicsEvents] Analytics are not installed yet: virtual_currency_earn dropped");
}

void EconomicsEvents::SetCurrenciesBalance(const CurrenciesBalance& balance) {
    if (auto service = Service())
        service->SetCurrenciesBalance(balance);
    else
        Quorlane::Logger().LogWarning("[EconomicsEvents] Analytics are not installed yet: balances dropped");
}

// An absent service is not logged here, unlike in the calls above: AddBalance reads the empty
// result as no balances.
CurrenciesBalance EconomicsEvents::GetCurrenciesBalance() {
    auto service = Service();
    return service ? service->GetCurrenciesBalance() : CurrenciesBalance{};
}

}  // namespace sdk
