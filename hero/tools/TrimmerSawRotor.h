#pragma once
// The walking mower's trimmer head: as the vehicle saw, but following the farmer saw-speed and
// farmer prong-count upgrades and the trimmer's speed range and meshes.

#include "hero/tools/SawRotor.h"

namespace game {

class TrimmerSawRotor final : public SawRotor {
public:
    using SawRotor::SawRotor;

protected:
    EUpgrade SpeedUpgrade() const override;
    EUpgrade MeshUpgrade() const override;
    float MinHz() const override;
    float MaxHz() const override;
    int MeshIndex(int viewIndex) const override;
    const std::vector<MeshName>* Meshes() const override;
};

}  // namespace game
