#pragma once
// Throws grass particles where texels are cut: two emitters (bottom and top colours of the grass
// type), each throttled by its own accumulator so a ratio of 0.25 emits on every fourth cleared
// texel. Island scene component; its emitters are drawn by the grass renderer.

#include "world/grass/ErasedTexel.h"
#include "world/grass/GrassParticleEmitter.h"

#include "core/config/GrassTypeData.h"
#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "engine/rx/CompositeDisposable.h"

#include <glm/vec3.hpp>

#include <array>
#include <map>
#include <memory>

namespace game {

class Features;
class IGrassMap;
struct GrassTypesConfig;

class GrassParticles final : public engine::Component, public engine::di::IInjectable {
public:
    // Set when the scene is built.
    float _spawnRatio1 = 0.25f;
    float _spawnRatio2 = 0.15f;
    glm::vec3 _velocity1{0.0f, 1.0f, 0.0f};
    glm::vec3 _velocity2{0.0f, 1.0f, 0.0f};
    float _height1 = 0.05f;
    float _height2 = 0.2f;

    void Inject(engine::di::Resolver& resolver) override;
    void Construct(std::shared_ptr<Features> features, std::shared_ptr<IGrassMap> grassMap,
                   std::shared_ptr<const GrassTypesConfig> grassTypesConfig);

    // Caches the type table and follows the map's cleared texels (the component's start).
    void Begin();
    void OnErased(const ErasedTexel& e);

    GrassParticleEmitter& Emitter1() { return _particleSystem1; }
    GrassParticleEmitter& Emitter2() { return _particleSystem2; }
    float Accumulator1() const { return _accumulator1; }
    float Accumulator2() const { return _accumulator2; }

    // 8-bit channels of a colour: clamped to [0, 1], times 255, halves to even.
    static std::array<std::uint8_t, 4> ToColor32(const Color& c);

protected:
    void Start() override { Begin(); }
    void Update() override;
    void OnDestroy() override { _lifetimeDisposables.Dispose(); }

private:
    static void TryEmit(float ratio, float& accumulator, GrassParticleEmitter& emitter, const glm::vec3& velocity,
                        glm::vec3 position, const Color& color);

    GrassParticleEmitter _particleSystem1;
    GrassParticleEmitter _particleSystem2;
    std::shared_ptr<Features> _features;
    std::shared_ptr<IGrassMap> _grassMap;
    std::shared_ptr<const GrassTypesConfig> _grassTypesConfig;
    std::map<EGrass, GrassTypeData> _grassTypesCached;
    float _accumulator1 = 0.0f;
    float _accumulator2 = 0.0f;
    engine::rx::CompositeDisposable _lifetimeDisposables;
    bool _begun = false;
};

}  // namespace game
