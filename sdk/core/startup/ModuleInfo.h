#pragma once
// Start-up timing of one module: its total time and the time of each unit (service) inside it.

#include <string>
#include <vector>

namespace sdk {

struct TimeRecord {
    bool IsUserDependent = false;
    std::string Name;
    float Time = 0.0f;
};

class ModuleInfo {
public:
    ModuleInfo() = default;
    // "AnalyticsModule" for the Analytics module type.
    explicit ModuleInfo(std::string name) : Name(std::move(name)) {}

    std::string Name;
    float InitTime = 0.0f;
    std::vector<TimeRecord> Records;

    // Time of the records that waited on the player.
    float UserDependentTime() const;
    const std::string& ToString() const { return Name; }
};

}  // namespace sdk
