#pragma once
// Counts of one goods pile: `_collected` standing, `_reserved` in flight; a flight reserves the
// slot after every standing and flying goods, so two goods sent one after the other never share one.

#include "engine/core/LifetimeToken.h"
#include "engine/di/Interfaces.h"
#include "farm/stacks/IFarmStackController.h"

#include <memory>

namespace engine::di {
class Resolver;
}

namespace game {

class IFarmStackView;

class FarmStackController final : public IFarmStackController {
public:
    using Interfaces = engine::di::Interfaces<IFarmStackController>;

    explicit FarmStackController(engine::di::Resolver& resolver);
    explicit FarmStackController(std::shared_ptr<IFarmStackView> view);

    int Count() const override { return _collected; }
    int Total() const override { return _collected + _reserved; }
    void Push() override;
    void Push(Goods& goods) override;
    void PushVisual(Goods& goods, std::function<void()> callback) override;
    Goods* Pop() override;
    void ResetStack() override;

private:
    std::shared_ptr<IFarmStackView> _view;
    int _collected = 0;
    int _reserved = 0;
    // Flights may land after the controller is gone; they check this first.
    engine::LifetimeToken _lifetime;
};

}  // namespace game
