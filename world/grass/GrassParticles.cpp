/*
 * Turns each cleared texel reported by the grass map into at most one particle per emitter. Begin
 * subscribes, OnErased looks up the grass type's colours and feeds both throttles, and Update ages
 * the particles once per frame. The subscription captures this component, so it has to end with
 * it, which OnDestroy does through the disposables.
 */
#include "world/grass/GrassParticles.h"

#include "world/grass/IGrassMap.h"

#include "core/config/GrassTypesConfig.h"
#include "core/features/Features.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/di/Resolver.h"
#include "engine/text/rounding.h"

#include <algorithm>

namespace game {

void GrassParticles::Inject(engine::di::Resolver& r) {
    Construct(r.TryResolve<Features>(), r.Resolve<IGrassMap>(), r.Resolve<GrassTypesConfig>());
}

void GrassParticles::Construct(std::shared_ptr<Features> features, std::shared_ptr<IGrassMap> grassMap,
                               std::shared_ptr<const GrassTypesConfig> grassTypesConfig) {
    _features = std::move(features);
    _grassMap = std::move(grassMap);
    _grassTypesConfig = std::move(grassTypesConfig);
}

void GrassParticles::Begin() {
    // A second call must not subscribe twice, or every texel would count double. Without a map the
    // flag stays unset, so a later call can still begin.
    if (_begun || !_grassMap) return;
    _begun = true;
    // This is a copy, so later changes to the configuration's table are not seen here.
    if (_grassTypesConfig) _grassTypesCached = _grassTypesConfig->Types;
    _grassMap->ErasedOne().Subscribe([this](const ErasedTexel& e) { OnErased(e); }).AddTo(_lifetimeDisposables);
}

void GrassParticles::OnErased(const ErasedTexel& e) {
    if (_features && _features->IsFeatureDisabled(EFeature::GrassParticles)) return;
    const auto type = _grassTypesCached.find(e.type);
    // An unknown type, like a disabled feature, returns before the accumulators move, so such
    // texels do not count towards the next particle.
    if (type == _grassTypesCached.end()) return;
    // The texel's position is on the ground plane: its y becomes world z, and the height is the
    // emitter's own.
    TryEmit(_spawnRatio1, _accumulator1, _particleSystem1, _velocity1, {e.pos.x, _height1, e.pos.y},
            type->second.GrassParticleBottom);
    TryEmit(_spawnRatio2, _accumulator2, _particleSystem2, _velocity2, {e.pos.x, _height2, e.pos.y},
            type->second.GrassParticleTop);
}

void GrassParticles::TryEmit(float ratio, float& accumulator, GrassParticleEmitter& emitter, const glm::vec3& velocity,
                             glm::vec3 position, const Color& color) {
    accumulator += ratio;
    if (accumulator < 1.0f) return;
    // Subtracting 1 instead of resetting keeps the remainder, so the average rate matches the
    // ratio. With 0.15 the seventh texel reaches 1.05, emits and leaves 0.05 for the next round.
    accumulator -= 1.0f;
    emitter.Emit(position, velocity, ToColor32(color));
}

std::array<std::uint8_t, 4> GrassParticles::ToColor32(const Color& c) {
    std::array<std::uint8_t, 4> out{};
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(engine::RoundToInt(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
    return out;
}

void GrassParticles::Update() {
    const float dt = static_cast<float>(GetApplication().GetTime().DeltaTime());
    _particleSystem1.Simulate(dt);
    _particleSystem2.Simulate(dt);
}

}  // namespace game
