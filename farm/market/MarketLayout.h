#pragma once
// The market's own scene points, read from assets/scenes/market.json, in the market building's
// frame (its front, +z, faces the farmer's zone): the counter, one pile per sellable goods, the
// money heap and where sold packs appear, the buyers' spawn and market points, the market-point
// zone, the way out and the leave zone at its end. A field that does not read is logged with the
// file and field and keeps its default.

#include "core/config/EGoods.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace game {

struct MarketLayout {
    struct Box {
        glm::vec3 Center{0.0f};
        glm::vec3 Size{1.0f};
    };
    struct Pile {
        EGoods Type = EGoods::None;
        glm::vec3 Position{0.0f};
    };

    Box Counter{{0.0f, 0.45f, 1.6f}, {2.6f, 0.9f, 0.7f}};
    glm::vec4 CounterColor{0.62f, 0.43f, 0.24f, 1.0f};
    std::vector<Pile> Piles;
    glm::vec3 MoneyHeap{0.9f, 0.9f, 1.6f};
    glm::vec3 MoneySpawn{0.0f, 1.2f, 1.0f};
    glm::vec3 SpawnPoint{-6.0f, 0.0f, 1.9f};
    glm::vec3 MarketPoint{-1.9f, 0.0f, 1.9f};
    Box MarketPointZone{{-1.9f, 0.8f, 1.9f}, {0.5f, 1.6f, 0.5f}};
    std::vector<glm::vec3> Path;
    Box LeaveZone{{0.0f, 0.8f, -4.0f}, {0.8f, 1.6f, 0.8f}};

    static MarketLayout Load(const std::string& name = "market");
    static MarketLayout Parse(const std::string& text, const std::string& file);
};

}  // namespace game
