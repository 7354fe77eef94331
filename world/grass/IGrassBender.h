#pragma once
// The island's global grass bending: the bend erasers whose centres push the blades aside. The
// island hub keeps it in step with the registered bend erasers.

#include <vector>

namespace game {

class IGrassCircleEraser;

class IGrassBender {
public:
    virtual ~IGrassBender() = default;
    virtual void AddCircleErasers(const std::vector<IGrassCircleEraser*>& erasers) = 0;
    virtual void AddCircleEraser(IGrassCircleEraser& eraser) = 0;
    // Removes the first occurrence.
    virtual void RemoveCircleEraser(IGrassCircleEraser& eraser) = 0;
};

}  // namespace game
