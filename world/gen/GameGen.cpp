/*
 * Turns a level number and a seed into a dug island and a repainted ground. GenerateWith does the
 * work for all the generate commands: it checks the settings, seeds the random source, draws the
 * inputs, generates on copies and finally stores the results. Stored level and seed are the base
 * for the next step's deltas.
 */
#include "world/gen/GameGen.h"

#include "world/gen/LevelGen.h"

#include <cmath>
#include <limits>

namespace game {

GameGen::GameGen(std::shared_ptr<const GenerationConfig> generationConfig,
                 std::shared_ptr<const GrassTypesConfig> grassTypesConfig, int level, int32_t seed,
                 engine::Random& random)
    : _generationConfig(std::move(generationConfig)),
      _random(&random),
      _islandGen(random),
      _grassGen(grassTypesConfig),
      _groundTexGen(grassTypesConfig, {}),
      _seed(seed),
      _level(level) {}

void GameGen::GenerateRandomSeed() {
    // The draw is added to the current seed, and is taken before GenerateWith reseeds the source.
    GenerateWith(0, LevelGen::DrawSeed(*_random));
}

void GameGen::Clear() {
    _islandGen.Clear();
    _grassGen.Clear();
}

void GameGen::GenerateWith(int32_t levelDelta, int32_t seedDelta) {
    const GenerationConfig& config = *_generationConfig;
    const int level = LevelGen::WrapAdd(_level, levelDelta);
    LevelGen::CheckInput(config);

    const int32_t seed = LevelGen::WrapAdd(_seed, seedDelta);
    LevelGen::Reseed(*_random, level);
    // This draw depends only on the level; adding it to the seed makes the final sequence repeat
    // for the same level and seed.
    const int32_t r = LevelGen::DrawSeed(*_random);
    LevelGen::Reseed(*_random, LevelGen::WrapAdd(seed, r));

    // An empty level range plays as its first level.
    const long long span = static_cast<long long>(config.LevelsRange.y) - config.LevelsRange.x;
    // Levels 1 to 11 put level 6 at 5 / 10 = 0.5. Levels outside the range are not clamped and
    // extrapolate.
    const float t =
        span == 0 ? 0.0f
                  : static_cast<float>(static_cast<long long>(level) - config.LevelsRange.x) / static_cast<float>(span);
    const auto lerp = [t](glm::ivec2 range) {
        return RoundToIntEven(t * static_cast<float>(range.y) + (1 - t) * static_cast<float>(range.x));
    };
    const int square = lerp(config.SquareRange);
    const int hardness = lerp(config.HardnessRange);

    IslandGenInput input;
    input.Square = square;
    input.Constraints = LevelGen::ConstraintsRect(config, square);
    // Each draw advances the shared source, so reordering these three changes which island a seed
    // gives.
    input.DiggerSize = LevelGen::Draw(*_random, config.BrushSizes, "BrushSizes");
    input.Style = LevelGen::Draw(*_random, config.Styles, "Styles");
    GrassGenScheme scheme = LevelGen::Draw(*_random, config.GrassSchemes, "GrassSchemes");

    // Copies are generated so that an exception leaves the stored island and ground as they were.
    IslandGen islandGen(_islandGen);
    islandGen.Generate(input);
    GroundTexGen groundTexGen(_groundTexGen);
    groundTexGen.SetGrassCells(_grassGen.Blocks());
    groundTexGen.Start();

    _islandGen = std::move(islandGen);
    _groundTexGen = std::move(groundTexGen);
    _islandGenInput = input;
    _level = level;
    _seed = seed;
    _square = square;
    _hardness = hardness;
    _grassGenScheme = std::move(scheme);
}

int GameGen::RoundToIntEven(float value) {
    constexpr int kInvalid = std::numeric_limits<int>::min();
    if (!std::isfinite(value)) return kInvalid;
    const double v = value;
    const double lo = std::floor(v);
    const double diff = v - lo;
    double rounded = lo;
    // Exact halves go up only from an odd floor: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(lo, 2.0) != 0.0)) rounded = lo + 1;
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max()) return kInvalid;
    return static_cast<int>(rounded);
}

}  // namespace game
