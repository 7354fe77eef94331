#pragma once
// The island generator's driver for one island: checks the settings, reseeds the random source
// from the island's seed, draws the brush, style and grass layout, then digs the island, lays out
// its grass and paints the ground texture. In play it only hands out the island's grass record.
// A generation either succeeds as a whole or changes nothing (island, grass, texture and seed).

#include "core/config/GenerationConfig.h"
#include "world/gen/GrassGen.h"
#include "world/gen/GroundTexGen.h"
#include "world/gen/IHaveLevelGenConfig.h"
#include "world/gen/IslandGen.h"

#include "core/config/GrassTypesConfig.h"
#include "engine/core/Random.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace game {

class LevelGen : public IHaveLevelGenConfig {
public:
    LevelGen(std::shared_ptr<game::LevelGenConfig> levelGenConfig,
             std::shared_ptr<const GenerationConfig> generationConfig,
             std::shared_ptr<const GrassTypesConfig> grassTypesConfig,
             engine::Random& random = engine::Random::Shared());

    const std::shared_ptr<game::LevelGenConfig>& LevelGenConfig() const override { return _levelGenConfig; }

    // Commands. Each throws GenerationError (or std::out_of_range for bad indices and types) when
    // the settings cannot make an island; nothing changes then.
    void Generate() { GenerateWithSeedDelta(0); }
    void GenerateSeedPlus1() { GenerateWithSeedDelta(1); }
    void GenerateSeedMinus1() { GenerateWithSeedDelta(-1); }
    void GenerateRandomSeed();
    void Clear();
    void Init() {}
    void GenerateWithSeedDelta(int32_t seedDelta);

    // Designer overrides: a fixed grass layout, a fixed style (None: drawn).
    void SetSchemeOverride(std::optional<GrassGenScheme> scheme) { _schemeOverride = std::move(scheme); }
    void SetStyleOverride(EIslandGenStyle style) { _styleOverride = style; }

    float SquareMul() const { return _generationConfig->SquareMul; }
    glm::vec2 AspectRatio() const { return _generationConfig->AspectRatio; }

    // The last generation.
    int Square() const { return _square; }
    const GrassGenScheme& ChosenScheme() const { return _grassGenScheme; }
    const IslandGenInput& GetIslandGenInput() const { return _islandGenInput; }
    const IslandGen& GetIslandGen() const { return _islandGen; }
    const GrassGen& GetGrassGen() const { return _grassGen; }
    GroundTexGen& GetGroundTexGen() { return _groundTexGen; }

    // Shared by both drivers.
    // The rectangle the island may occupy: about SquareMul times its area, with the requested
    // proportions, its bottom edge centred on the entrance. Square 0 gives an empty rectangle.
    static RectInt ConstraintsRect(const GenerationConfig& config, int square);
    // "SquareMul must be > 1." / "Bad aspect ratio.".
    static void CheckInput(const GenerationConfig& config);
    // The seed arithmetic wraps around like 32-bit integers.
    static int32_t WrapAdd(int32_t a, int32_t b);
    static void Reseed(engine::Random& random, int32_t seed);
    // A seed delta drawn from [-2147483648, 2147483647).
    static int32_t DrawSeed(engine::Random& random);
    template <typename T>
    static const T& Draw(engine::Random& random, const std::vector<T>& list, const char* name);

private:
    std::shared_ptr<game::LevelGenConfig> _levelGenConfig;
    std::shared_ptr<const GenerationConfig> _generationConfig;
    std::shared_ptr<const GrassTypesConfig> _grassTypesConfig;
    engine::Random* _random;
    IslandGen _islandGen;
    GrassGen _grassGen;
    GroundTexGen _groundTexGen;
    std::optional<GrassGenScheme> _schemeOverride;
    EIslandGenStyle _styleOverride = EIslandGenStyle::None;
    IslandGenInput _islandGenInput;
    int _square = 0;
    GrassGenScheme _grassGenScheme;
};

}  // namespace game
