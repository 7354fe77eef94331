#pragma once
// Parks the hero's vehicle: turns and moves it to a fixed spot, then calls back.

#include <functional>

namespace game {

class IVehicleParking {
public:
    virtual ~IVehicleParking() = default;

    virtual void ParkVehicle(std::function<void()> callback) = 0;
};

}  // namespace game
