#pragma once
// The island's global grass bending: the bend erasers whose centres push the blades aside. The
// island hub keeps it in step with the registered bend erasers, which it holds weakly.

#include "world/grass/GrassEraserRef.h"

#include <vector>

namespace game {

class IGrassBender {
public:
    virtual ~IGrassBender() = default;
    virtual void AddCircleErasers(const std::vector<GrassEraserRef>& erasers) = 0;
    virtual void AddCircleEraser(GrassEraserRef eraser) = 0;
    // Removes the first occurrence.
    virtual void RemoveCircleEraser(GrassEraserRef eraser) = 0;
};

}  // namespace game
