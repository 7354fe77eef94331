#pragma once
// Holds an island generator record with one grass entry per given type.

#include "core/config/LevelGenConfig.h"
#include "world/gen/IHaveLevelGenConfig.h"

#include <memory>
#include <vector>

namespace game::testing {

class LevelGenHolder final : public IHaveLevelGenConfig {
public:
    explicit LevelGenHolder(std::vector<EGrass> types) : config(std::make_shared<game::LevelGenConfig>()) {
        for (EGrass t : types) config->Grass.push_back(LevelGrassData{t, 1, 1.0f, 0});
    }
    const std::shared_ptr<game::LevelGenConfig>& LevelGenConfig() const override { return config; }
    std::shared_ptr<game::LevelGenConfig> config;
};

}  // namespace game::testing
