#pragma once
// An employee's job: which building wants goods, which one gives them, and the goods moved
// between the two.

#include "core/config/EGoods.h"

#include <glm/vec3.hpp>

namespace game {

class IEmployeeDemand {
public:
    virtual ~IEmployeeDemand() = default;

    // Walks the work order; true with the goods type when a building wants goods that its source has.
    virtual bool SearchTarget(EGoods& goods) = 0;
    // Claims the target for `goods`; false when there is no job or another employee holds it.
    virtual bool CanExecuteDemand(EGoods goods) = 0;
    // One goods from the source into the backpack; `remaining` is what is still to take.
    virtual bool TryGetDemandProduct(int& remaining) = 0;
    // True once this job's taking is over (all taken, the source handed nothing, or the backpack is full).
    virtual bool TakeEnded() const = 0;
    // One goods from the backpack to the target; `remaining` is what the backpack still holds.
    virtual bool TryReturnDemandCrude(int& remaining) = 0;
    virtual void ReleaseClaim() = 0;
    virtual glm::vec3 CrudePosition() const = 0;
    virtual glm::vec3 DemanderPosition() const = 0;
};

}  // namespace game
