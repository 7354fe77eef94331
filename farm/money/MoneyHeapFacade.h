#pragma once
// A money heap as the market sees it; its object context holds controller and view.

#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"
#include "farm/money/IMoneyHeapFacade.h"

#include <memory>

namespace game {

class IMoneyHeapController;

class MoneyHeapFacade : public engine::Component, public engine::di::IInjectable, public IMoneyHeapFacade {
public:
    using Interfaces = engine::di::Interfaces<IMoneyHeapFacade>;

    void Inject(engine::di::Resolver& resolver) override;
    void Construct(std::shared_ptr<IMoneyHeapController> controller) { _controller = std::move(controller); }

    int Count() const override;
    void Push() override;
    void PushVisual(Money& money, std::function<void()> callback) override;
    Money* Pop() override;
    void ResetHeap() override;

private:
    std::shared_ptr<IMoneyHeapController> _controller;
};

}  // namespace game
