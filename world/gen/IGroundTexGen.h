#pragma once
// Paints the island's ground colour texture from its grass blocks.

namespace game {

class IGroundTexGen {
public:
    virtual ~IGroundTexGen() = default;
    virtual void Start() = 0;
};

}  // namespace game
