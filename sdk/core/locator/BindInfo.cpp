/*
 * Keeps the binding and resolve error messages out of the templates, so BindInfo.h needs only
 * declarations to report them, not the logger.
 */
#include "sdk/core/locator/BindInfo.h"

#include "sdk/core/Quorlane.h"

#include <fmt/format.h>

namespace sdk::detail {

void LogResolveManyUnsupported(std::string_view bound, std::string_view strategy) {
    Quorlane::Logger().LogError(fmt::format("No option for resolve many for {} {}", bound, strategy));
}

void LogResolveSingleUnsupported(std::string_view bound, std::string_view strategy) {
    Quorlane::Logger().LogError(fmt::format("No option to resolve single instance for {} {}", bound, strategy));
}

// AsSingleton returns right after this, leaving the first singleton bound.
void LogSingletonAlreadyRegistered(std::string_view type) {
    Quorlane::Logger().LogError(fmt::format("Singleton already registered for {}", type));
}

// The caller then returns null or an empty vector.
void LogNoResolveStrategy(std::string_view type) {
    Quorlane::Logger().LogError(fmt::format("[ServiceLocator] No resolve strategy was presented for {}", type));
}

}  // namespace sdk::detail
