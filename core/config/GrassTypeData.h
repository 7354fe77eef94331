#pragma once
// Look of one grass type: ground line colour, hay colour, cut particle colours, the grass block
// template the generator places and the grass material.

#include "core/config/ConfigTypes.h"

namespace game {

struct GrassTypeData {
    Color GroundLightLine{0};
    Color HayColor{0};
    Color GrassParticleTop{0};
    Color GrassParticleBottom{0};
    TemplateName Prefab;  // a GrassCell template
    MaterialName Material;
};

}  // namespace game
