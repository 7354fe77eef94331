#pragma once
// The max-damage sparks of one saw disc; the flag is remembered, so a disc that becomes active
// later shows the sparks too.

#include "hero/tools/ISawDiscFx.h"

#include "engine/core/Component.h"
#include "engine/di/Interfaces.h"

namespace game {

class ParticleFX;

class SawDiscFx final : public engine::Component, public ISawDiscFx {
public:
    using Interfaces = engine::di::Interfaces<ISawDiscFx>;

    explicit SawDiscFx(ParticleFX* maxDamageFx) : _maxDamageFx(maxDamageFx) {}

    void PlayStopMaxDamage(bool toPlay) override;
    bool IsPlayingMaxDamage() const { return _playingMaxDamage; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    ParticleFX* _maxDamageFx;
    bool _playingMaxDamage = false;
};

}  // namespace game
