#pragma once
// The single boost pick-up object: shows a boost's model at a point of cut ground and reports
// the hero walking in and out. Made once by the platform's booster factory at a start position,
// which its own context hands it.

#include "hero/boosts/IBoosterFacade.h"

#include "engine/core/Component.h"
#include "engine/di/Factory.h"
#include "engine/di/IInjectable.h"
#include "engine/di/TypeName.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveCommand.h"

namespace game {

class BoosterFacade final : public engine::Component, public engine::di::IInjectable, public IBoosterFacade {
public:
    // Platform factory: the pick-up template with a context of its own (BoosterInstaller).
    class Factory : public engine::di::Factory<IBoosterFacade, glm::vec3> {
    public:
        using engine::di::Factory<IBoosterFacade, glm::vec3>::Factory;
    };

    BoosterFacade(IBoosterView* view, IBoosterInteract* interact) : _view(view), _interact(interact) {}

    // The start position from the pick-up's context.
    void Inject(engine::di::Resolver& resolver) override;

    // Where it waits until first shown.
    void SetStartPosition(const glm::vec3& p);

    EBoost Type() const override { return _type; }
    bool IsActive() const override;
    engine::rx::Observable<IBoosterFacade*> OnInteract() const override { return _onInteract; }
    engine::rx::Observable<engine::rx::Unit> OnBlur() const override;
    engine::rx::Observable<EBoost> OnTake() const override { return _onTake; }
    void ShowBooster(const glm::vec3& position, EBoost type) override;
    void Hide() override;
    void Take() override { _onTake.Execute(_type); }

protected:
    void Start() override;
    void OnDestroy() override { _disposables.Dispose(); }

private:
    IBoosterView* _view;
    IBoosterInteract* _interact;
    EBoost _type = EBoost::None;
    bool _shown = false;
    engine::rx::CompositeDisposable _disposables;
    engine::rx::ReactiveCommand<IBoosterFacade*> _onInteract;
    engine::rx::ReactiveCommand<EBoost> _onTake;
};

}  // namespace game

// The pick-up context's start position, listed as the plain "vec3".
DI_TYPE_NAME(glm::vec3, "vec3");
