/*
 * Keeps a set of global parameters per service name and merges it into events on request. The
 * registry's masked calls turn the mask into service names and go through GetFor for each, so
 * changes land in the same sets that ApplyTo later reads.
 */
#include "sdk/analytics/AnalyticsGlobalParameters.h"

#include "sdk/analytics/AnalyticsValueText.h"

#include "sdk/core/Quorlane.h"

#include <fmt/format.h>

namespace sdk {

void AnalyticsGlobalParameters::Set(const std::string& key, JsonValue value) {
    if (key.empty()) return;
    _values.Set(key, std::move(value));
}

void AnalyticsGlobalParameters::Remove(std::string_view key) {
    if (key.empty()) return;
    _values.Remove(key);
}

EventProperties AnalyticsGlobalParameters::ApplyTo(EventProperties properties) const {
    if (_values.Empty()) return properties;
    // Reached only when there is something to add, so a null handle never turns into an empty map.
    if (!properties) properties = MakeProperties();
    for (const auto& [key, value] : _values) {
        // With globals {build: 7, level: 1} and an event {level: 3}, the result is {level: 3,
        // build: 7} and the rejected 1 is logged.
        if (const JsonValue* existing = properties->Find(key)) {
            Quorlane::Logger().LogError([&, &key = key, &value = value] {
                return fmt::format(
                    "Global parameter '{}' conflicts with event parameter. Decision: keep event value '{}'. Rejected "
                    "global value '{}'.",
                    key, AnalyticsValueText(*existing), AnalyticsValueText(value));
            });
            continue;
        }
        properties->Set(key, value);
    }
    return properties;
}

AnalyticsGlobalParameters& AnalyticsGlobalParametersRegistry::GetFor(std::string_view serviceName) {
    if (serviceName.empty()) {
        // The shared member is emptied at each such call, so values set through an earlier unnamed
        // reference are gone.
        _unnamed = AnalyticsGlobalParameters();
        return _unnamed;
    }
    auto it = _byService.find(serviceName);
    // Asking for an unknown name creates its set. References handed out stay valid as more
    // services are added, because std::map does not move its elements.
    if (it == _byService.end()) it = _byService.emplace(std::string(serviceName), AnalyticsGlobalParameters()).first;
    return it->second;
}

void AnalyticsGlobalParametersRegistry::Set(const std::string& key, JsonValue value, AnalyticsServicesMask mask) {
    for (auto name : AnalyticsServicesMaskExtensions::ResolveServiceNames(mask)) GetFor(name).Set(key, value);
}

void AnalyticsGlobalParametersRegistry::Remove(std::string_view key, AnalyticsServicesMask mask) {
    for (auto name : AnalyticsServicesMaskExtensions::ResolveServiceNames(mask)) GetFor(name).Remove(key);
}

void AnalyticsGlobalParametersRegistry::Clear(AnalyticsServicesMask mask) {
    // Empties the sets but keeps their entries, so cleared services still appear in
    // GetAllSnapshots with an empty object.
    for (auto name : AnalyticsServicesMaskExtensions::ResolveServiceNames(mask)) GetFor(name).Clear();
}

std::map<std::string, JsonObject, std::less<>> AnalyticsGlobalParametersRegistry::GetAllSnapshots() const {
    std::map<std::string, JsonObject, std::less<>> out;
    // Copies the values, so later changes to the registry do not reach a snapshot. The unnamed set
    // is left out.
    for (const auto& [name, parameters] : _byService) out.emplace(name, parameters.GetSnapshot());
    return out;
}

}  // namespace sdk
