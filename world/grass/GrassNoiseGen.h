#pragma once
// Makes the grass noise texture once per island (initialize step): per texel an angle a and two
// values p, q give (2 cos a - 1, 2 sin a - 1, p, q), kept in 8 bits (below 0 stored as 0).

#include "world/grass/GrassNoiseTexture.h"
#include "world/grass/IGrassNoiseGen.h"

#include "engine/core/Random.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"

#include <array>
#include <memory>

namespace engine::di {
class Resolver;
}

namespace game {

struct GrassConfig;

class GrassNoiseGen final : public IGrassNoiseGen, public engine::di::IInitializable {
public:
    using Interfaces = engine::di::Interfaces<IGrassNoiseGen, engine::di::IInitializable>;

    explicit GrassNoiseGen(engine::di::Resolver& resolver);
    explicit GrassNoiseGen(std::shared_ptr<const GrassConfig> grassConfig, std::uint64_t seed = 0x401CE);

    void Initialize() override;
    std::shared_ptr<const GrassNoiseTexture> Texture() const override { return _texture; }
    int Size() const { return _texture ? _texture->Size() : 0; }

    // One texel's 8-bit channels from an angle in degrees and two values in [0, 1].
    static std::array<std::uint8_t, 4> Texel(float angleDegrees, float p, float q);

private:
    std::shared_ptr<const GrassConfig> _grassConfig;
    engine::Random _random;
    std::shared_ptr<GrassNoiseTexture> _texture;
};

}  // namespace game
