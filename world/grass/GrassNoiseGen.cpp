/*
 * Fills a square texture row by row from a seeded random stream, converting each texel's angle and
 * two plain values to bytes. The texture is absent until the initialize step has run, and a later
 * run makes a new one, leaving earlier holders with theirs.
 */
#include "world/grass/GrassNoiseGen.h"

#include "core/config/GrassConfig.h"
#include "engine/di/Resolver.h"
#include "engine/text/rounding.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(engine::RoundToInt(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

GrassNoiseGen::GrassNoiseGen(engine::di::Resolver& resolver) : GrassNoiseGen(resolver.Resolve<GrassConfig>()) {}

GrassNoiseGen::GrassNoiseGen(std::shared_ptr<const GrassConfig> grassConfig, std::uint64_t seed)
    : _grassConfig(std::move(grassConfig)), _random(seed) {}

std::array<std::uint8_t, 4> GrassNoiseGen::Texel(float angleDegrees, float p, float q) {
    const double a = angleDegrees * 3.14159265358979323846 / 180.0;
    // At 0 degrees red is 255 and green 0; at 45 degrees both are 0.414, stored as 106. Negative
    // results are clamped before the cast, so they cannot wrap round to bright values.
    return {ToByte(static_cast<float>(2 * std::cos(a) - 1)), ToByte(static_cast<float>(2 * std::sin(a) - 1)), ToByte(p),
            ToByte(q)};
}

void GrassNoiseGen::Initialize() {
    const int n = _grassConfig->NoiseTextureSize;
    _texture = std::make_shared<GrassNoiseTexture>(n);
    std::uint8_t* out = _texture->Data();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Drawn in separate statements because the evaluation order of function arguments is
            // not fixed, and the seed should give the same texture everywhere.
            const float a = _random.Range(0.0f, 360.0f);
            const float p = _random.Value();
            const float q = _random.Value();
            const auto t = Texel(a, p, q);
            std::copy(t.begin(), t.end(), out + (static_cast<size_t>(i) * n + j) * 4);
        }
}

}  // namespace game
