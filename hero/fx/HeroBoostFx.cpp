/*
 * Starts, stops and pauses one particle effect per boost. The constructor copies the entry list
 * into a map; PlayStop looks effects up in the map, while the pause pair walks the list and skips
 * null effects. MissingEffects and CheckBoosts are static, so a configuration can be checked
 * without building the component.
 */
#include "hero/fx/HeroBoostFx.h"

#include "core/config/BoostsConfig.h"
#include "hero/fx/ParticleFX.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/EnumNames.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace game {

HeroBoostFx::HeroBoostFx(std::vector<BoostFxData> particleFxs) : _particleFxs(std::move(particleFxs)) {
    // emplace refuses a key that is already there, so a repeated boost ends construction instead
    // of silently losing its second effect.
    for (const auto& entry : _particleFxs)
        if (!_fxs.emplace(entry.Type, entry.Fx).second)
            throw std::invalid_argument(
                fmt::format("HeroBoostFx: boost {} is listed twice", engine::EnumName(entry.Type)));
}

void HeroBoostFx::PlayStop(bool toPlay, EBoost type) {
    auto it = _fxs.find(type);
    // A listed boost with a null effect is treated like an unlisted one.
    if (it == _fxs.end() || !it->second) {
        engine::Log::Error("HeroBoostFx: no effect for boost {}", engine::EnumName(type));
        return;
    }
    it->second->PlayStop(toPlay);
}

void HeroBoostFx::SetOffset(const glm::vec3& localPosition) {
    GetTransform().SetLocalPosition(localPosition);
}

void HeroBoostFx::PauseAll() {
    for (auto& entry : _particleFxs) {
        if (!entry.Fx) continue;
        // Pause comes before hiding, because it only marks a system that is still playing, and
        // Unpause later resumes by that mark.
        entry.Fx->Pause();
        entry.Fx->GetGameObject().SetActive(false);
    }
}

void HeroBoostFx::UnpauseAll() {
    for (auto& entry : _particleFxs) {
        if (!entry.Fx) continue;
        // The reverse order of PauseAll, so the effect resumes on an active object.
        entry.Fx->GetGameObject().SetActive(true);
        entry.Fx->Unpause();
    }
}

std::vector<EBoost> HeroBoostFx::MissingEffects(const BoostsConfig& config, const std::vector<EBoost>& types) {
    std::vector<EBoost> missing;
    for (const auto& boost : config.Boosters) {
        if (boost.Type == EBoost::None || boost.Type == EBoost::MaxDamage) continue;
        bool has = std::find(types.begin(), types.end(), boost.Type) != types.end();
        // A boost configured in several entries is reported once.
        bool listed = std::find(missing.begin(), missing.end(), boost.Type) != missing.end();
        if (!has && !listed) missing.push_back(boost.Type);
    }
    return missing;
}

std::string HeroBoostFx::CheckBoosts(const BoostsConfig& config, const std::vector<EBoost>& types) {
    auto missing = MissingEffects(config, types);
    if (missing.empty()) return {};
    std::string names;
    for (EBoost b : missing) names += (names.empty() ? "" : ", ") + std::string(engine::EnumName(b));
    return fmt::format("Boosters: no hero effect for boost {}", names);
}

}  // namespace game
