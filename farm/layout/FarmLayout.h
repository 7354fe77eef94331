#pragma once
// The farm's place on the platform, read from assets/scenes/platform.json: the platform ground
// and the bridge to the island, the zone around the buildings, and each building with its zone.
// A record that does not read is logged with the file and field and left out; the rest stands.

#include "core/config/EBuilding.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace game {

struct FarmLayout {
    struct Box {
        glm::vec3 Center{0.0f};
        glm::vec3 Size{1.0f};
        glm::vec4 Color{1.0f};
    };
    // What an animal building adds, in its frame: the zones where the farmer gives crude and takes
    // products, the animals' pen, the trough, the piles and one feed point per animal.
    struct AnimalPen {
        Box LoadZone;
        Box UnloadZone;
        Box Pen;
        Box Trough;
        glm::vec3 CrudePileMin{0.0f};
        glm::vec3 CrudePileMax{0.0f};
        glm::vec3 ProductPile{0.0f};
        std::vector<glm::vec3> FeedPoints;
    };
    struct Building {
        EBuilding Type = EBuilding::None;
        glm::vec3 Position{0.0f};
        float Yaw = 0.0f;  // degrees about +y; the model's front (+z) faces its zone
        glm::vec4 Color{1.0f};
        Box Zone;        // in the building's frame
        AnimalPen Farm;  // animal buildings only
    };

    // The henhouse and the barn: they must name their animals.
    static bool IsAnimalBuilding(EBuilding type) { return type == EBuilding::Henhouse || type == EBuilding::Barn; }

    Box Ground;
    Box Bridge;
    Box BuildingsZone;
    std::vector<Building> Buildings;

    // The shipped layout; an empty layout (and a logged error) when the file does not read.
    static FarmLayout Load(const std::string& name = "platform");
    // From JSON text (tests); `file` names the source in messages.
    static FarmLayout Parse(const std::string& text, const std::string& file);
};

}  // namespace game
