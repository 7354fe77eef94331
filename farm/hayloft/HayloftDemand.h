/*
 * Presents the hayloft controller as a building demand. Inject or Construct must supply the
 * controller before the product amount is read or goods are unloaded, since both go straight
 * through the pointer.
 */
#pragma once
// The hayloft in the employees' work search: it gives hay goods and never asks for anything.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"
#include "farm/buildings/IBuildingDemand.h"

#include <memory>

namespace game {

class IHayloftController;

class HayloftDemand : public engine::Component, public engine::di::IInjectable, public IBuildingDemand {
public:
    using Interfaces = engine::di::Interfaces<IBuildingDemand>;

    void Configure(engine::Ref<engine::Transform> interactPoint) { _interactPoint = interactPoint; }
    void Inject(engine::di::Resolver& resolver) override;
    void Construct(std::shared_ptr<IHayloftController> controller) { _hayloftController = std::move(controller); }

    EBuilding Type() const override { return EBuilding::Hayloft; }
    EGoods Product() const override { return EGoods::Hay; }
    engine::Transform& InteractPoint() const override;
    int ProductAmount() const override;
    // Zero and None together report no demand; `amount` is written on each call, so a caller's old
    // value does not linger.
    EGoods GetDemand(int& amount) const override {
        amount = 0;
        return EGoods::None;
    }
    Goods* UnloadProduct() override;
    // Ignores the goods, in keeping with GetDemand asking for nothing.
    void LoadCrude(Goods&) override {}

private:
    engine::Ref<engine::Transform> _interactPoint;
    std::shared_ptr<IHayloftController> _hayloftController;
};

}  // namespace game
