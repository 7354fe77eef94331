/*
 * Works on copies of the three generators, each fed the result of the one before it, and moves
 * them into the members once the last has finished. The draws come from one reseeded random
 * source, so their order (brush, style, scheme, then the generators) is part of what a seed means;
 * moving one changes the islands of existing seeds. The static helpers hold the sizing, seed and
 * draw rules and touch no members.
 */
#include "world/gen/LevelGen.h"

#include "world/gen/GenerationError.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace game {

LevelGen::LevelGen(std::shared_ptr<game::LevelGenConfig> levelGenConfig,
                   std::shared_ptr<const GenerationConfig> generationConfig,
                   std::shared_ptr<const GrassTypesConfig> grassTypesConfig, engine::Random& random)
    : _levelGenConfig(std::move(levelGenConfig)),
      _generationConfig(std::move(generationConfig)),
      _grassTypesConfig(std::move(grassTypesConfig)),
      _random(&random),
      _islandGen(random),
      _grassGen(_grassTypesConfig),
      _groundTexGen(_grassTypesConfig, {}) {}

// The delta is drawn from the source's current state, before GenerateWithSeedDelta reseeds it.
void LevelGen::GenerateRandomSeed() {
    GenerateWithSeedDelta(DrawSeed(*_random));
}

// The ground texture, the recorded input and the seed stay as they are.
void LevelGen::Clear() {
    _islandGen.Clear();
    _grassGen.Clear();
}

void LevelGen::GenerateWithSeedDelta(int32_t seedDelta) {
    const GenerationConfig& config = *_generationConfig;
    CheckInput(config);

    // Held in a local until the end, so a throw leaves the stored seed alone. Stepping up from
    // 2147483647 gives -2147483648.
    const int32_t seed = WrapAdd(_levelGenConfig->Seed, seedDelta);
    Reseed(*_random, seed);

    // Summed in 64 bits so that a total too big for int is caught before the cast: two entries of
    // 2000000000 give 4000000000 and are refused.
    long long square = 0;
    for (const auto& g : _levelGenConfig->Grass) square += g.Square;
    if (square < 0 || square > std::numeric_limits<int>::max())
        throw GenerationError("The level's grass Square values must add up to 0..2147483647.");
    IslandGenInput input;
    input.Square = static_cast<int>(square);
    input.Constraints = ConstraintsRect(config, input.Square);
    input.DiggerSize = Draw(*_random, config.BrushSizes, "BrushSizes");
    // A style override skips this draw, so the same seed can continue differently with and without
    // it.
    input.Style = _styleOverride != EIslandGenStyle::None ? _styleOverride : Draw(*_random, config.Styles, "Styles");

    GrassGenScheme scheme;
    if (_schemeOverride) {
        scheme = *_schemeOverride;
    } else {
        // A scheme fits if it names as many distinct types as the level has grass entries: three
        // entries leave the schemes with three types. An override bypasses this filter.
        std::vector<GrassGenScheme> fitting;
        for (const auto& s : config.GrassSchemes)
            if (s.DistinctTypes() == static_cast<int>(_levelGenConfig->Grass.size())) fitting.push_back(s);
        if (fitting.empty())
            throw GenerationError(
                fmt::format("No grass scheme names exactly {} grass types.", _levelGenConfig->Grass.size()));
        scheme = Draw(*_random, fitting, "GrassSchemes");
    }

    IslandGen islandGen(_islandGen);
    islandGen.Generate(input);
    GrassGen grassGen(_grassGen);
    grassGen.Generate(*_levelGenConfig, islandGen.Map(), scheme);
    GroundTexGen groundTexGen(_groundTexGen);
    // The texture is painted from the grass blocks, so they must be set before Start.
    groundTexGen.SetGrassCells(grassGen.Blocks());
    groundTexGen.Start();

    // Reached only when all steps above succeeded. The seed goes into the shared config, so the
    // next delta counts from it.
    _islandGen = std::move(islandGen);
    _grassGen = std::move(grassGen);
    _groundTexGen = std::move(groundTexGen);
    _islandGenInput = input;
    _square = input.Square;
    _grassGenScheme = std::move(scheme);
    _levelGenConfig->Seed = seed;
}

RectInt LevelGen::ConstraintsRect(const GenerationConfig& config, int square) {
    const float ratio = config.AspectRatio.x / config.AspectRatio.y;
    // Solves width * height = SquareMul * square with width / height = ratio. Halving, rounding up
    // and doubling makes the width even, as IslandGenStyle requires. With SquareMul 2, square 100
    // and ratio 2 it is sqrt(400) = 20, height 10; with ratio 1, sqrt(200) = 14.1 becomes 16.
    const float w = 2.0f * std::ceil(std::sqrt(config.SquareMul * static_cast<float>(square) * ratio) / 2.0f);
    const float h = std::ceil(w / ratio);
    // Well above any island; keeps the integer arithmetic below far from overflow.
    constexpr float kLimit = 1 << 14;
    // Must come before the casts: converting a NaN or an oversized float to int is undefined.
    if (!std::isfinite(w) || !std::isfinite(h) || w < 0 || h < 0 || w > kLimit || h > kLimit)
        throw GenerationError(fmt::format("Constraints for square {} are out of range.", square));
    const int width = static_cast<int>(w), height = static_cast<int>(h);
    // An entrance at x = 5 with width 20 gives -5 to 15. The 64-bit type lets the check below see
    // an overflow instead of causing it.
    const long long minX = static_cast<long long>(config.IslandEntrancePos.x) - width / 2;
    if (minX < std::numeric_limits<int>::min() || minX + width > std::numeric_limits<int>::max() ||
        static_cast<long long>(config.IslandEntrancePos.y) + height > std::numeric_limits<int>::max())
        throw GenerationError("IslandEntrancePos puts the constraints out of range.");
    return RectInt({static_cast<int>(minX), config.IslandEntrancePos.y}, {width, height});
}

void LevelGen::CheckInput(const GenerationConfig& config) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(config.SquareMul > 1)) throw GenerationError("SquareMul must be > 1.");
    if (!(config.AspectRatio.x > 0) || !(config.AspectRatio.y > 0)) throw GenerationError("Bad aspect ratio.");
}

int32_t LevelGen::WrapAdd(int32_t a, int32_t b) {
    // Unsigned addition wraps by definition, while signed overflow would be undefined.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

void LevelGen::Reseed(engine::Random& random, int32_t seed) {
    random.Seed(static_cast<uint32_t>(seed));
}

int32_t LevelGen::DrawSeed(engine::Random& random) {
    return random.Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

template <typename T>
const T& LevelGen::Draw(engine::Random& random, const std::vector<T>& list, const char* name) {
    if (list.empty()) throw GenerationError(fmt::format("{} is empty: nothing to draw from.", name));
    // The upper bound is exclusive, so three entries draw 0 to 2. The reference points into the
    // list; copy the value before the list goes away.
    return list[static_cast<size_t>(random.Range(0, static_cast<int>(list.size())))];
}

// The template's body is in this source file, so another element type needs its own line here to
// link elsewhere.
template const glm::ivec2& LevelGen::Draw(engine::Random&, const std::vector<glm::ivec2>&, const char*);
template const EIslandGenStyle& LevelGen::Draw(engine::Random&, const std::vector<EIslandGenStyle>&, const char*);
template const GrassGenScheme& LevelGen::Draw(engine::Random&, const std::vector<GrassGenScheme>&, const char*);

}  // namespace game
