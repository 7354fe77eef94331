#pragma once
// A character's animator as its walker and owner see it: the walk's speed rate, the rest "Speed"
// and named states ("Push"), and the root motion passed on from the handler.

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "hero/walkers/IActorAnimator.h"

#include <memory>

namespace engine {
class Animator;
namespace di {
class Resolver;
}
}  // namespace engine

namespace game {

class ActorAnimatorHandler;

class ActorAnimator final : public IActorAnimator, public engine::di::IInitializable, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<IActorAnimator, engine::di::IInitializable, engine::rx::IDisposable>;

    static constexpr float MoveAnimationSpeed = 1.0f;

    explicit ActorAnimator(engine::di::Resolver& resolver);
    ActorAnimator(std::shared_ptr<IActorAnimatorHandler> handler, engine::Animator* animator);

    engine::rx::ReactiveCommand<glm::vec3>& OnVelocityChange() override { return _onVelocityChange; }
    void SetSpeedRate(float value) override;
    void Reset() override;
    void Play(const std::string& name) override;

    void Initialize() override;
    void Dispose() override { _subscriptions.Dispose(); }

private:
    std::shared_ptr<IActorAnimatorHandler> _handler;
    engine::Animator* _animator;
    engine::rx::ReactiveCommand<glm::vec3> _onVelocityChange;
    engine::rx::CompositeDisposable _subscriptions;
};

}  // namespace game
