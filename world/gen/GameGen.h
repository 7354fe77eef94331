#pragma once
// The level-indexed island driver: area and hardness interpolated between the first and the last
// level of the generation settings, seeded from the level number and its own seed. It digs the
// island and repaints the ground but lays out no grass. Fails as a whole or changes nothing.

#include "core/config/GenerationConfig.h"
#include "world/gen/GrassGen.h"
#include "world/gen/GroundTexGen.h"
#include "world/gen/IslandGen.h"

#include "engine/core/Random.h"

#include <cstdint>
#include <memory>
#include <string>

namespace game {

class GameGen {
public:
    GameGen(std::shared_ptr<const GenerationConfig> generationConfig,
            std::shared_ptr<const GrassTypesConfig> grassTypesConfig, int level, int32_t seed,
            engine::Random& random = engine::Random::Shared());

    // Commands; throw as LevelGen's do, changing nothing.
    void Generate() { GenerateWith(0, 0); }
    void GenerateLevelPlus1() { GenerateWith(1, 0); }
    void GenerateLevelMinus1() { GenerateWith(-1, 0); }
    void GenerateSeedPlus1() { GenerateWith(0, 1); }
    void GenerateSeedMinus1() { GenerateWith(0, -1); }
    void GenerateRandomSeed();
    void Clear();
    void Init() {}
    void GenerateWith(int32_t levelDelta, int32_t seedDelta);

    float SquareMul() const { return _generationConfig->SquareMul; }
    glm::vec2 AspectRatio() const { return _generationConfig->AspectRatio; }

    int Level() const { return _level; }
    int32_t Seed() const { return _seed; }
    int Square() const { return _square; }
    int Hardness() const { return _hardness; }
    const IslandGenInput& GetIslandGenInput() const { return _islandGenInput; }
    const IslandGen& GetIslandGen() const { return _islandGen; }
    GroundTexGen& GetGroundTexGen() { return _groundTexGen; }
    const GrassGenScheme& DrawnScheme() const { return _grassGenScheme; }

    // Nearest whole number, halves to the even neighbour; a non-finite or out-of-range value
    // gives -2147483648.
    static int RoundToIntEven(float value);

private:
    std::shared_ptr<const GenerationConfig> _generationConfig;
    engine::Random* _random;
    IslandGen _islandGen;
    GrassGen _grassGen;
    GroundTexGen _groundTexGen;
    IslandGenInput _islandGenInput;
    std::string _grassGenName;  // not read
    int _hardness = 0;
    int _square = 0;
    int32_t _seed = 0;
    int _level = 0;
    GrassGenScheme _grassGenScheme;  // drawn, not used further
};

}  // namespace game
