/*
 * Loads the performance settings and keeps the FPS buckets sorted and distinct.
 */
#include "sdk/analytics/AnalyticsSettings.h"

#include <algorithm>

namespace sdk {

void PerformanceAnalyticsSettings::SetFPSBuckets(std::vector<int> buckets) {
    // std::unique removes only adjacent repeats, so sorting comes first: {59, 20, 59} becomes {20,
    // 59}.
    std::sort(buckets.begin(), buckets.end());
    buckets.erase(std::unique(buckets.begin(), buckets.end()), buckets.end());
    _fpsBuckets = std::move(buckets);
}

void PerformanceAnalyticsSettings::Read(SettingsReader& reader) {
    // Read into a copy, so loaded buckets pass through the setter too.
    std::vector<int> buckets = _fpsBuckets;
    reader.Field("_fpsBuckets", buckets);
    SetFPSBuckets(std::move(buckets));
    reader.Field("_ramCheckFrequency", _ramCheckFrequency);
    reader.Field("_fpsDropThreshold", _fpsDropThreshold);
}

}  // namespace sdk
