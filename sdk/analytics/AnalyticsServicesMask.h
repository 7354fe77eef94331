#pragma once
// The provider mask by which custom and global parameters are addressed, and the table that
// names each flag's provider service.

#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace sdk {

enum class AnalyticsServicesMask : int {
    None = 0,
    AppMetrica = 1,
    AppsFlyer = 2,
    Firebase = 4,
    VantricAnalytics = 8,
    GameAnalytics = 16,
    Facebook = 32,
    All = 63,
    Minimal = 9,
};

constexpr AnalyticsServicesMask operator|(AnalyticsServicesMask a, AnalyticsServicesMask b) {
    return static_cast<AnalyticsServicesMask>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(AnalyticsServicesMask mask, AnalyticsServicesMask flag) {
    return (static_cast<int>(mask) & static_cast<int>(flag)) != 0;
}

struct AnalyticsServicesMaskExtensions {
    // (flag, provider service name); the names equal the providers' ServiceName values.
    static constexpr std::array<std::pair<AnalyticsServicesMask, std::string_view>, 6> ServiceMappings{{
        {AnalyticsServicesMask::AppMetrica, "AppMetrica"},
        {AnalyticsServicesMask::AppsFlyer, "AppsFlyer"},
        {AnalyticsServicesMask::Firebase, "Firebase"},
        {AnalyticsServicesMask::VantricAnalytics, "VantricAnalytics"},
        {AnalyticsServicesMask::GameAnalytics, "GameAnalytics"},
        {AnalyticsServicesMask::Facebook, "Facebook"},
    }};

    static bool IncludesService(AnalyticsServicesMask mask, std::string_view serviceName) {
        if (mask == AnalyticsServicesMask::None || serviceName.empty()) return false;
        if (mask == AnalyticsServicesMask::All) return true;
        for (const auto& [flag, name] : ServiceMappings)
            if (HasFlag(mask, flag) && name == serviceName) return true;
        return false;
    }

    // Table order; None yields nothing.
    static std::vector<std::string_view> ResolveServiceNames(AnalyticsServicesMask mask) {
        std::vector<std::string_view> names;
        for (const auto& [flag, name] : ServiceMappings)
            if (HasFlag(mask, flag)) names.push_back(name);
        return names;
    }
};

}  // namespace sdk
