#pragma once
// A goods pile as the rest of the farm sees it: a component on the pile's object whose own
// object context holds the pile's controller and view (FarmStackInstaller).

#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"
#include "farm/stacks/IFarmStackFacade.h"

#include <memory>

namespace game {

class IFarmStackController;
class IFarmStackView;

class FarmStackFacade : public engine::Component, public engine::di::IInjectable, public IFarmStackFacade {
public:
    using Interfaces = engine::di::Interfaces<IFarmStackFacade>;

    void Inject(engine::di::Resolver& resolver) override;
    void Construct(std::shared_ptr<IFarmStackController> controller, std::shared_ptr<IFarmStackView> view);

    int Count() const override;
    EGoods Type() const override;
    float Height() const override;
    void Push() override;
    void Push(Goods& goods) override;
    void PushVisual(Goods& goods) override;
    void PushVisual(Goods& goods, std::function<void()> callback) override;
    Goods* Pop() override;
    void ResetStack() override;

private:
    std::shared_ptr<IFarmStackController> _controller;
    std::shared_ptr<IFarmStackView> _view;
};

}  // namespace game
