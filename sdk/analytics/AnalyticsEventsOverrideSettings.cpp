/*
 * Finds a module's override record and tests its flag as two separate questions: a record may
 * exist for a module whose flag is off.
 */
#include "sdk/analytics/AnalyticsEventsOverrideSettings.h"

namespace sdk {

const AnalyticsEventsOverrideData* AnalyticsEventsOverrideSettings::GetOverrideSettings(
    AnalyticsOverridableModule module) const {
    for (const auto& data : Overrides)
        if (data.AnalyticsModule == module) return &data;
    return nullptr;
}

bool AnalyticsEventsOverrideSettings::IsModuleOverridden(AnalyticsOverridableModule module) const {
    if (module == AnalyticsOverridableModule::None) return false;
    // With ModulesToOverride at 5 (1 + 4), Firebase (4) gives 4 and counts as overridden, while
    // AppsFlyer (2) gives 0.
    return (ModulesToOverride & static_cast<int>(module)) != 0;
}

}  // namespace sdk
