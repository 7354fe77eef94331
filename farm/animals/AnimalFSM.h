#pragma once
// An animal's behaviour: while its building produces it walks to its feed point and eats there;
// otherwise it idles for a random time and wanders to random reachable points of its walk area.
// Feed requests wait as a pending transition until the next tick.

#include "core/utils/SimpleFsmBase.h"
#include "farm/animals/EAnimalState.h"
#include "farm/animals/IAnimalMover.h"

#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace engine {
class Random;
class Transform;
}  // namespace engine

namespace game {

struct FarmConfig;

class IAnimalFSM {
public:
    virtual ~IAnimalFSM() = default;
    virtual void Init(const AnimalWalkArea& walkArea, const engine::Transform* feedPoint) = 0;
    virtual void SetFeedTimeState(bool state) = 0;
};

class AnimalFSMBase : public SimpleFsmBase<EAnimalState>, public IAnimalFSM {
protected:
    AnimalFSMBase();
    virtual void OnEnter_Idle() = 0;
    virtual void OnEnter_FreeMove() = 0;
    virtual void OnEnter_MoveToFeed() = 0;
    virtual void OnEnter_Eat() = 0;
};

class AnimalFSM final : public AnimalFSMBase {
public:
    // The nearest navigation-mesh point within a distance, under the agent's area mask.
    using PointSampler = std::function<std::optional<glm::vec3>(const glm::vec3&, float)>;
    using DeltaTime = std::function<float()>;

    static constexpr int NumberOfTrySearchRandomPoint = 30;
    static constexpr float kSampleDistance = 2.0f;

    AnimalFSM(IAnimalMover& mover, IAnimalAnimator& animator, std::shared_ptr<const FarmConfig> config,
              PointSampler sampler, DeltaTime deltaTime, engine::Random& random);

    void Init(const AnimalWalkArea& walkArea, const engine::Transform* feedPoint) override;
    void SetFeedTimeState(bool state) override;

    EAnimalState PendingTransition() const { return _stateToTransition; }
    float IdleTimer() const { return _idleTimer; }
    glm::vec3 RandomPoint() const;

protected:
    void StateTransitions() override;
    void StateTick() override;
    void OnEnter_Idle() override;
    void OnEnter_FreeMove() override;
    void OnEnter_MoveToFeed() override;
    void OnEnter_Eat() override;

private:
    glm::vec3 FeedPosition() const;

    IAnimalMover& _mover;
    IAnimalAnimator& _animalAnimator;
    std::shared_ptr<const FarmConfig> _config;
    PointSampler _sampler;
    DeltaTime _deltaTime;
    engine::Random& _random;
    AnimalWalkArea _walkArea;
    const engine::Transform* _feedPoint = nullptr;
    float _idleTimer = 0.0f;
    EAnimalState _stateToTransition = EAnimalState::None;
};

}  // namespace game
