#pragma once
// Counts of one money heap (standing and in flight), as for goods piles.

#include "engine/core/LifetimeToken.h"
#include "engine/di/Interfaces.h"
#include "farm/money/IMoneyHeapController.h"

#include <memory>

namespace engine::di {
class Resolver;
}

namespace game {

class IMoneyHeapView;

class MoneyHeapController final : public IMoneyHeapController {
public:
    using Interfaces = engine::di::Interfaces<IMoneyHeapController>;

    explicit MoneyHeapController(engine::di::Resolver& resolver);
    explicit MoneyHeapController(std::shared_ptr<IMoneyHeapView> view);

    int Count() const override { return _collected; }
    int Total() const override { return _collected + _reserved; }
    void Push() override;
    void PushVisual(Money& money, std::function<void()> callback) override;
    Money* Pop() override;
    void ResetHeap() override;

private:
    std::shared_ptr<IMoneyHeapView> _view;
    int _collected = 0;
    int _reserved = 0;
    // Flights may land after the controller is gone; they check this first.
    engine::LifetimeToken _lifetime;
};

}  // namespace game
