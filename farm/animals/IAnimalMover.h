#pragma once
// How an animal's state machine moves it: over its navigation agent.

#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace game {

class IAnimalMover {
public:
    virtual ~IAnimalMover() = default;

    virtual float SqrStopDistance() const = 0;
    virtual bool IsDesiredStopped() const = 0;
    virtual bool IsStopped() const = 0;
    virtual glm::vec3 Position() const = 0;
    virtual void MoveTo(const glm::vec3& point) = 0;
    virtual void AlignWith(const engine::Transform& target) = 0;
    // Near a feed point the agent shrinks and stops close; elsewhere it keeps its own values.
    virtual void CloseToTargetState(bool state) = 0;
};

class IAnimalAnimator {
public:
    virtual ~IAnimalAnimator() = default;

    virtual void PlayIdle() = 0;
    virtual void PlayWalk() = 0;
    virtual void PlayEat() = 0;
};

}  // namespace game
