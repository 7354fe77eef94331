#pragma once
// An employee's legs: a navigation agent at the EmployeeSpeed upgrade's speed.

#include <glm/vec3.hpp>

namespace game {

class IEmployeeMover {
public:
    virtual ~IEmployeeMover() = default;

    // How close (squared, on the ground) counts as having reached a point.
    virtual float SqrStopDistance() const = 0;
    virtual bool IsDesiredStopped() const = 0;
    virtual bool IsStopped() const = 0;
    virtual glm::vec3 Position() const = 0;
    virtual float Speed() const = 0;
    virtual void ResetVelocity() = 0;
    virtual void MoveTo(glm::vec3 position) = 0;
};

}  // namespace game
