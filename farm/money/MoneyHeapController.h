#pragma once
// Counts of one money heap (standing and in flight), as for goods piles.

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
    ~MoneyHeapController() override { *_alive = false; }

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
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace game
