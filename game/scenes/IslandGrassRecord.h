#pragma once
// The island scene's grass record holder: gives the generated island's LevelGenConfig (grass
// types, tuning, seed) to the island context, which binds it under IHaveLevelGenConfig for the
// grass map and the island hub.

#include "core/config/LevelGenConfig.h"
#include "engine/core/Component.h"
#include "engine/di/Interfaces.h"
#include "world/gen/IHaveLevelGenConfig.h"

#include <memory>

namespace game {

class IslandGrassRecord final : public engine::Component, public IHaveLevelGenConfig {
public:
    using Interfaces = engine::di::Interfaces<IHaveLevelGenConfig>;

    explicit IslandGrassRecord(game::LevelGenConfig config)
        : _config(std::make_shared<game::LevelGenConfig>(std::move(config))) {}

    const std::shared_ptr<game::LevelGenConfig>& LevelGenConfig() const override { return _config; }

private:
    std::shared_ptr<game::LevelGenConfig> _config;
};

}  // namespace game
