#pragma once
// Where each island's trolley station stands, read from assets/scenes/trolley.json: the station's
// box, the island track from the station round the island, the platform track from the junction
// to the unload building, the island track's point at which they join, and the trolley's start.
// An island without an entry has no station; an entry that does not read is logged and left out.

#include "farm/trolley/TrolleyBuilding.h"

#include <glm/vec3.hpp>

#include <map>
#include <string>
#include <vector>

namespace game {

struct TrolleyLayout {
    struct Station {
        glm::vec3 Center{0.0f};
        glm::vec3 Size{4.0f, 2.0f, 3.0f};
        std::vector<glm::vec3> IslandTrack;
        std::vector<glm::vec3> PlatformTrack;
        int JunctionPoint = 0;
        double StartProgress = 0;
    };
    std::map<std::string, Station> Stations;
    // The stations' loading, payout and jump values.
    TrolleyStationValues Values;

    static TrolleyLayout Load(const std::string& name = "trolley");
    static TrolleyLayout Parse(const std::string& text, const std::string& file);
};

}  // namespace game
