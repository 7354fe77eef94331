#pragma once
// One pooled market buyer. A spawn places it, gives its body its own colour, forgets any old path
// and target, and activates its controller; a despawn deactivates the controller.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"
#include "engine/di/MemoryPool.h"
#include "engine/render/MeshRenderer.h"
#include "farm/buyers/IBuyerFacade.h"

#include <glm/vec4.hpp>

#include <memory>

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

class IActorAnimator;
class IBuyerEmojies;

class BuyerFacade : public engine::Component, public engine::di::IInjectable, public IBuyerFacade {
public:
    using Interfaces = engine::di::Interfaces<IBuyerFacade>;

    // Platform pool: 10 at start, one at a time, group "BuyerPool"; spawned at a position with a colour.
    class Pool : public engine::di::MemoryPool<BuyerFacade, glm::vec3, glm::vec4> {
    public:
        using MemoryPool::MemoryPool;

    protected:
        void Reinitialize(BuyerFacade& buyer, glm::vec3 position, glm::vec4 colour) override {
            buyer.OnSpawned(position, colour);
        }
        void OnDespawned(BuyerFacade& buyer) override { buyer.SetActive(false); }
    };

    static constexpr const char* WalkState = "Walk";

    explicit BuyerFacade(engine::MeshRenderer* bodyRenderer = nullptr) : _skinnedMeshRenderer(bodyRenderer) {}

    void Inject(engine::di::Resolver& resolver) override;
    void Construct(std::shared_ptr<IBuyerController> controller, std::shared_ptr<IFarmerBackpack> backpack,
                   std::shared_ptr<IActorAnimator> animator, std::shared_ptr<IBuyerEmojies> emojies);

    void SetActive(bool state) override;
    void MoveTo(glm::vec3 target) override;
    void MoveByPath(const BuyerPath& path) override;
    IFarmerBackpack& Backpack() override { return *_farmerBackpack; }
    void PlayPushAnimation() override;
    void PlayEmoji() override;

    void OnSpawned(glm::vec3 position, glm::vec4 colour);
    IBuyerController* Controller() const { return _buyerController.get(); }
    glm::vec4 Colour() const { return _colour; }

private:
    std::shared_ptr<IBuyerController> _buyerController;
    std::shared_ptr<IFarmerBackpack> _farmerBackpack;
    std::shared_ptr<IActorAnimator> _animator;
    std::shared_ptr<IBuyerEmojies> _buyerEmojies;
    engine::Ref<engine::MeshRenderer> _skinnedMeshRenderer;
    std::shared_ptr<engine::Material> _ownMaterial;
    // The material the own one was copied from at injection; the first spawn takes it over.
    const engine::Material* _ownMaterialSource = nullptr;
    bool _ownMaterialInUse = false;
    glm::vec4 _colour{1.0f};
};

}  // namespace game
