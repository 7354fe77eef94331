#pragma once
// Builds an island's trolley station in its scene from the layout: the station (zone, box,
// eraser) beside the grass, the island and platform tracks joined at the junction, and the
// trolley with its hay bed and circle eraser standing at its start.

#include "farm/trolley/TrolleyBuilding.h"
#include "farm/trolley/TrolleyLayout.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class TrolleyPrefab {
public:
    static constexpr const char* StationName = "TrolleyStation";
    static constexpr const char* TrolleyName = "Trolley";
    // The station's root object.
    static engine::GameObject& Build(engine::Scene& scene, const TrolleyLayout::Station& layout,
                                     const TrolleyStationValues& values = {});
};

}  // namespace game
