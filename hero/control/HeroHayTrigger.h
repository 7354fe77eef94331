#pragma once
// The gathering sphere of a mower view. The hay pick-up system reads its radius and flag through
// the hero facade; it collects the pieces itself, so nothing raises OnCollected here.

#include "hero/control/IHeroHayTrigger.h"

#include "engine/core/Component.h"
#include "engine/rx/ReactiveCommand.h"

namespace engine {
class SphereCollider;
}

namespace game {

class HeroHayTrigger final : public engine::Component, public IHeroHayTrigger {
public:
    explicit HeroHayTrigger(engine::SphereCollider* collider) : _collider(collider) {}

    engine::rx::Observable<Hay*> OnCollected() const override { return _onCollected.AsObservable(); }
    bool ForceCollectState() const override { return _forceCollectState; }
    float TriggerRadius() const override;
    void SetTriggerRadius(float value) override;
    void SetForceCollectState(bool state) override { _forceCollectState = state; }

    // With forced collection any piece not collected yet; otherwise one whose ban is over.
    bool CanCollectHay(const Hay& hay) const;

private:
    engine::SphereCollider* _collider;
    bool _forceCollectState = false;
    engine::rx::ReactiveCommand<Hay*> _onCollected;
};

}  // namespace game
