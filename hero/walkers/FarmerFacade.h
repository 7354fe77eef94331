/*
 * Holds no goods or activation state itself; it forwards to the two collaborators that Inject
 * looks up or Construct receives.
 */
#pragma once
// The standalone farmer's facade: its activation and its backpack, passed straight on.

#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"
#include "hero/walkers/IFarmerFacade.h"

#include <memory>

namespace game {

class IActorController;
class IFarmerBackpack;

class FarmerFacade : public engine::Component, public engine::di::IInjectable, public IFarmerFacade {
public:
    using Interfaces = engine::di::Interfaces<IFarmerFacade>;

    void Inject(engine::di::Resolver& resolver) override;
    // Either pointer may be null, and a second call replaces both.
    void Construct(std::shared_ptr<IActorController> controller, std::shared_ptr<IFarmerBackpack> backpack);

    engine::Transform& Transform() override { return GetTransform(); }
    // Without a controller the game object is still switched.
    void SetActive(bool state) override;
    void SetActive(bool state, glm::vec3 position, glm::quat rotation) override;
    void LoadGoods(Goods& goods) override;
    int FreeBackpackSpace() const override;
    int GoodsCount() const override;
    bool HasGoods(EGoods type) const override;
    // Null when there is no backpack, so check the result before use.
    Goods* UnloadGoods(EGoods type) override;
    Goods* UnloadGoods() override;

private:
    // Shared ownership keeps the controller alive as long as this facade holds it.
    std::shared_ptr<IActorController> _controller;
    std::shared_ptr<IFarmerBackpack> _backpack;
};

}  // namespace game
