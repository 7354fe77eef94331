#pragma once
// The hayloft for the press, the tutorial and the developer tools; forwards to its controller.

#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"
#include "farm/hayloft/IHayloftFacade.h"

#include <memory>

namespace game {

class IHayloftController;

class HayloftFacade : public engine::Component, public engine::di::IInjectable, public IHayloftFacade {
public:
    using Interfaces = engine::di::Interfaces<IHayloftFacade>;

    void Inject(engine::di::Resolver& resolver) override;
    void Construct(std::shared_ptr<IHayloftController> controller) { _controller = std::move(controller); }

    const engine::rx::ReadOnlyReactiveProperty<bool>& IsFull() const override;
    bool LoadVisual(Goods& goods, std::function<void()> callback) override;
    void Load(int delta) override;

private:
    std::shared_ptr<IHayloftController> _controller;
};

}  // namespace game
