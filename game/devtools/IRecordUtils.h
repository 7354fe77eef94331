#pragma once
// The recording aid as the keyboard cheats switch it.

namespace game {

class IRecordUtils {
public:
    virtual ~IRecordUtils() = default;
    virtual void ToggleAutoUpgrades() = 0;
    virtual void UpgradeSawCount() = 0;
};

}  // namespace game
