#pragma once
// One grass level of detail: texel and blade-row density per world unit and blade width.

namespace game {

struct GrassLOD {
    int Density = 0;
    float Width = 0;
};

}  // namespace game
