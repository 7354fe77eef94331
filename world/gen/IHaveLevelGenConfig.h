#pragma once
// Gives an island's grass record to the grass map and the island hub; each island scene binds
// one under this interface.

#include <memory>

namespace game {

struct LevelGenConfig;

class IHaveLevelGenConfig {
public:
    virtual ~IHaveLevelGenConfig() = default;
    virtual const std::shared_ptr<game::LevelGenConfig>& LevelGenConfig() const = 0;
};

}  // namespace game
