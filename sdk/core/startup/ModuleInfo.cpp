/*
 * Adds up the times of the units flagged as user dependent, giving 0 when there are none.
 */
#include "sdk/core/startup/ModuleInfo.h"

namespace sdk {

float ModuleInfo::UserDependentTime() const {
    float total = 0.0f;
    for (const auto& record : Records)
        if (record.IsUserDependent) total += record.Time;
    return total;
}

}  // namespace sdk
