/*
 * Presents the trolley to other code as ITrolleyFacade, borrowing its view and stack and owning
 * the controller. The constructor leaves the controller empty, so Inject or Construct must come
 * before a run can start.
 */
#pragma once
// The trolley object's root: forwards to its controller (the run), its view (the look) and its
// hay stack; capacity and speed come from the trolley upgrades.

#include "farm/trolley/ITrolleyFacade.h"
#include "farm/trolley/TrolleyController.h"

#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"

#include <memory>

namespace game {

class IGcUpgrade;
class TrolleyHayStack;
class TrolleyView;

class TrolleyFacade final : public engine::Component, public ITrolleyFacade, public engine::di::IInjectable {
public:
    using Interfaces = engine::di::Interfaces<ITrolleyFacade>;

    // Taken by reference, so neither pointer starts as null; both objects must outlive this
    // component.
    TrolleyFacade(TrolleyView& view, TrolleyHayStack& stack) : _view(&view), _stack(&stack) {}
    void Inject(engine::di::Resolver& resolver) override;
    void Construct(std::shared_ptr<IGcUpgrade> upgrade, const TrolleyConfig& config);

    glm::vec3 HayLoadPos() const override;
    glm::vec3 HayStackTopPosition() const override;
    engine::rx::Observable<int> OnFinish() const override;
    void StartMove() override;
    void TrolleyReset(std::function<void()> onReady) override;
    void AddHay(Hay& hay) override;
    void AddHay() override;
    void AddHay(EGrass type) override;
    void SetUnlocked() override;
    int GetTrolleyCapacity() const override;
    void SetEraserAcrive(bool state) override;

    TrolleyHayStack& Stack() const { return *_stack; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    TrolleyView* _view;
    TrolleyHayStack* _stack;
    std::shared_ptr<IGcUpgrade> _upgradeController;
    // Null until Construct; the forwarding methods test it first.
    std::unique_ptr<TrolleyController> _controller;
    // Stands in for the controller's finish event while there is none, so OnFinish can return an
    // observable at any time.
    engine::rx::ReactiveCommand<int> _noFinish;
};

}  // namespace game
