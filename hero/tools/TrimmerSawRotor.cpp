/*
 * Feeds the farmer's upgrades, speed range and blade list into the hooks that SawRotor declares;
 * without a config the range is 0 to 0 and the list is null.
 */
#include "hero/tools/TrimmerSawRotor.h"

#include "core/config/UpgradesConfig.h"

namespace game {

EUpgrade TrimmerSawRotor::SpeedUpgrade() const {
    return EUpgrade::FarmerSawSpeed;
}
EUpgrade TrimmerSawRotor::MeshUpgrade() const {
    return EUpgrade::FarmerProngsCount;
}
float TrimmerSawRotor::MinHz() const {
    return _c.upgradesConfig ? _c.upgradesConfig->TrimmerRotationSpeedMin_hz : 0.0f;
}
float TrimmerSawRotor::MaxHz() const {
    return _c.upgradesConfig ? _c.upgradesConfig->TrimmerRotationSpeedMax_hz : 0.0f;
}
int TrimmerSawRotor::MeshIndex(int viewIndex) const {
    // A null list is passed on as 0 blades, which TrimmerBladeIndex answers with -1.
    const auto* meshes = Meshes();
    return TrimmerBladeIndex(viewIndex, meshes ? static_cast<int>(meshes->size()) : 0,
                             LevelCount(EUpgrade::FarmerProngsCount));
}
const std::vector<MeshName>* TrimmerSawRotor::Meshes() const {
    return _c.upgradesConfig ? &_c.upgradesConfig->TrimmerBlades : nullptr;
}

}  // namespace game
