#pragma once
// An animal building as one employee claims it: whether crude still fits (not counting crude in
// flight) and the flag by which an employee holds the building while it carries crude there.

namespace game {

class IFarmDemandBase {
public:
    virtual ~IFarmDemandBase() = default;

    virtual bool CanLoad() const = 0;
    virtual bool IsOccupied() const = 0;
    virtual void SetOccupiedState(bool state) = 0;
};

}  // namespace game
