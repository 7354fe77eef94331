#pragma once
// The hero's particles per boost. Every boost of the configuration except max damage (which
// lights the saw discs instead) must have one: CheckBoosts says which are missing, so a gap is a
// configuration error at load, never a boost applied halfway.

#include "hero/fx/BoostFxData.h"
#include "hero/fx/IHeroBoostFx.h"

#include "engine/core/Component.h"
#include "engine/di/Interfaces.h"

#include <map>
#include <string>
#include <vector>

namespace game {

struct BoostsConfig;

class HeroBoostFx final : public engine::Component, public IHeroBoostFx {
public:
    using Interfaces = engine::di::Interfaces<IHeroBoostFx>;

    // A type listed twice throws std::invalid_argument.
    explicit HeroBoostFx(std::vector<BoostFxData> particleFxs);

    void Play(EBoost type) override { PlayStop(true, type); }
    // A type without an effect is logged as an error and changes nothing.
    void PlayStop(bool toPlay, EBoost type) override;
    void SetOffset(const glm::vec3& localPosition) override;
    void PauseAll() override;
    void UnpauseAll() override;

    // The boosts of the configuration that have no effect among `types`; empty when all do.
    static std::vector<EBoost> MissingEffects(const BoostsConfig& config, const std::vector<EBoost>& types);
    // The same as one message ("" when nothing is missing).
    static std::string CheckBoosts(const BoostsConfig& config, const std::vector<EBoost>& types);

private:
    std::vector<BoostFxData> _particleFxs;
    std::map<EBoost, ParticleFX*> _fxs;
};

}  // namespace game
