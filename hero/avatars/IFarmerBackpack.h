#pragma once
// The farmer avatar's goods carrier; the backpacks themselves come with the farm. The farm asks
// only whether the hero carries one so far, so it declares nothing more.

namespace game {

class IFarmerBackpack {
public:
    virtual ~IFarmerBackpack() = default;
};

}  // namespace game
