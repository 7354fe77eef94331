#pragma once
// One farm animal as its building sees it. The animal waits hidden until its building activates
// it with a walk area and a feed point; from then on it walks the farm's crowd each frame under
// its state machine and poses its model from its animator ("Idle", "Walk", "Eat").

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"
#include "farm/animals/EAnimalState.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class NavAgent;
class Transform;
}  // namespace engine

namespace game {

class AnimalAnimator;
class AnimalFSM;
class IAnimalFSM;

class IAnimalFacade {
public:
    virtual ~IAnimalFacade() = default;
    virtual bool IsAcitve() const = 0;
    virtual void ActivateAnimal(const AnimalWalkArea& walkArea, const engine::Transform* feedPoint) = 0;
    virtual void SetFeedTimeState(bool state) = 0;
};

class AnimalFacade : public engine::Component, public engine::di::IInjectable, public IAnimalFacade {
public:
    using Interfaces = engine::di::Interfaces<IAnimalFacade>;

    // The model's moving parts (any may be missing).
    struct Rig {
        engine::Ref<engine::Transform> head;
        std::vector<engine::Ref<engine::Transform>> legs;
        float headDip = 60.0f;     // degrees the head bows to eat
        float pecksPerSecond = 0;  // 0: the head stays bowed while eating
        float stride = 30.0f;      // degrees a leg swings while walking
    };
    void Configure(Rig rig) { _rig = std::move(rig); }

    void Inject(engine::di::Resolver& resolver) override;

    bool IsAcitve() const override;
    void ActivateAnimal(const AnimalWalkArea& walkArea, const engine::Transform* feedPoint) override;
    void SetFeedTimeState(bool state) override;

    EAnimalState State() const;
    const engine::NavAgent* Agent() const { return _agent.get(); }

protected:
    void Update() override;

private:
    void Pose();

    Rig _rig;
    std::shared_ptr<IAnimalFSM> _fsm;
    std::shared_ptr<AnimalFSM> _machine;
    std::shared_ptr<AnimalAnimator> _animalAnimator;
    std::shared_ptr<engine::Animator> _animator;
    std::shared_ptr<engine::NavAgent> _agent;
    std::vector<float> _legRest;
    float _yaw = 0.0f;
};

}  // namespace game
