#pragma once
// A trigger volume that knows whether the hero stands in it: every building, queue and station
// has one. OnEnter fires for any collider entering (a buyer reaching a market point). Whether the
// hero is inside follows the hero's own colliders only, so another collider leaving (a hay piece, a
// buyer) never clears it, and a hero with several colliders stays inside while any one of them is.
// Island travel moves the hero away without a leave event, so travel clears it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/IInjectable.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"

#include <memory>
#include <vector>

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

class IGcLevel;
class IHeroPlacement;

class Zone : public engine::Component, public engine::di::IInjectable {
public:
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsHeroInsideProperty() const { return _isHeroInside; }
    bool IsHeroInside() const { return _isHeroInside.Value(); }
    engine::rx::ReactiveCommand<>& OnEnter() { return _onEnter; }

    void Inject(engine::di::Resolver& resolver) override;
    // Test seam: what Inject resolves (either may be null).
    void Construct(std::shared_ptr<IGcLevel> level, std::shared_ptr<IHeroPlacement> hero);

    // Trigger callbacks (wired to the zone's own collider at start).
    void HandleEnter(engine::Collider* other);
    void HandleExit(engine::Collider* other);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool IsHero(const engine::Collider& other) const;
    void Refresh();

    std::shared_ptr<IGcLevel> _gcLevel;
    std::shared_ptr<IHeroPlacement> _hero;
    std::vector<engine::Ref<engine::Collider>> _heroColliders;
    engine::rx::ReactiveProperty<bool> _isHeroInside{false};
    engine::rx::ReactiveCommand<> _onEnter;
    engine::rx::CompositeDisposable _disposables;
};

}  // namespace game
