#pragma once
// The hero's generated low-poly meshes by name: the saw blades and trimmer heads the upgrade
// tables name ("SawBlade_0".., "TrimmerBlade_0"..), wheels and a body box. Built once, shared.

#include "core/config/ConfigTypes.h"

#include <memory>

namespace engine {
class Mesh;
}

namespace game {

class HeroMeshes {
public:
    // Null (and a warning) for a name it does not know.
    static std::shared_ptr<engine::Mesh> Get(const MeshName& name);

    // A flat toothed disc in the XZ plane: radius, teeth count, thickness.
    static std::shared_ptr<engine::Mesh> SawBlade(float radius, int teeth, float thickness);
    // A hub with thin prongs.
    static std::shared_ptr<engine::Mesh> TrimmerHead(float radius, int prongs, float thickness);
};

}  // namespace game
