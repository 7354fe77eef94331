/*
 * Builds an event's final properties in one call, with no name check, filter or cache. Custom
 * parameters are merged first and globals second, so a key present in all three sources keeps the
 * event's own value, and a custom value beats a global one.
 */
#include "sdk/analytics/AnalyticsEventPropertiesEnricher.h"

#include "sdk/analytics/AnalyticsGlobalParameters.h"
#include "sdk/analytics/AnalyticsValueText.h"

#include "sdk/core/Quorlane.h"

#include <fmt/format.h>

namespace sdk {

EventProperties AnalyticsEventPropertiesEnricher::Enrich(std::string_view serviceName, EventProperties properties,
                                                         const AnalyticsEventCustomParameters* custom) {
    if (custom) {
        // The null destination makes ResolveFor create a map only when an entry matches this
        // service.
        if (auto resolved = custom->ResolveFor(serviceName, nullptr)) {
            if (!properties) properties = MakeProperties();
            for (const auto& [key, value] : *resolved) {
                if (const JsonValue* existing = properties->Find(key)) {
                    Quorlane::Logger().LogError([&, &key = key, &value = value] {
                        return fmt::format(
                            "{}Custom parameter '{}' conflicts with a system parameter. Decision: keep system value "
                            "'{}'. Rejected custom source value '{}'.",
                            serviceName, key, AnalyticsValueText(*existing), AnalyticsValueText(value));
                    });
                    continue;
                }
                properties->Set(key, value);
            }
        }
    }
    // The registry is looked up at each call, so one bound later is used from then on. Without it
    // the merged properties are returned as they are, null included.
    if (auto registry = Quorlane::ServiceLocator().Resolve<IAnalyticsGlobalParametersRegistry>())
        properties = registry->GetFor(serviceName).ApplyTo(std::move(properties));
    return properties;
}

std::optional<std::map<std::string, std::string>> AnalyticsEventPropertiesEnricher::ToStringMap(
    const EventProperties& properties) {
    if (!properties) return std::nullopt;
    std::map<std::string, std::string> out;
    for (const auto& [key, value] : *properties) out[key] = AnalyticsValueText(value);
    return out;
}

}  // namespace sdk
