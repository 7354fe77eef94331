#include "farm/buyers/BuyerFacade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "farm/buyers/BuyerEmojies.h"
#include "farm/layout/FarmMeshes.h"
#include "hero/avatars/IFarmerBackpack.h"
#include "hero/walkers/IActorAnimator.h"

namespace game {

void BuyerFacade::Inject(engine::di::Resolver& r) {
    Construct(r.Resolve<IBuyerController>(), r.Resolve<IFarmerBackpack>(), r.Resolve<IActorAnimator>(),
              r.TryResolve<IBuyerEmojies>());
    // The pool injects while it makes its buyers: the own material is made now, so the first
    // spawn only copies the body's values into it.
    if (engine::MeshRenderer* renderer = _skinnedMeshRenderer.Get();
        renderer && renderer->GetMaterial() && !_ownMaterial) {
        _ownMaterial = std::make_shared<engine::Material>(*renderer->GetMaterial());
        _ownMaterialSource = renderer->GetMaterial().get();
    }
}

void BuyerFacade::Construct(std::shared_ptr<IBuyerController> controller, std::shared_ptr<IFarmerBackpack> backpack,
                            std::shared_ptr<IActorAnimator> animator, std::shared_ptr<IBuyerEmojies> emojies) {
    _buyerController = std::move(controller);
    _farmerBackpack = std::move(backpack);
    _animator = std::move(animator);
    _buyerEmojies = std::move(emojies);
}

void BuyerFacade::SetActive(bool state) {
    if (_buyerController) _buyerController->IsActive().SetValue(state);
}

void BuyerFacade::MoveTo(glm::vec3 target) {
    if (_buyerController) _buyerController->MoveTo(target);
}

void BuyerFacade::MoveByPath(const BuyerPath& path) {
    if (_buyerController) _buyerController->MoveByPath(path);
}

void BuyerFacade::PlayPushAnimation() {
    if (_animator) _animator->Play("Push");
}

void BuyerFacade::PlayEmoji() {
    if (_buyerEmojies) _buyerEmojies->Play();
}

void BuyerFacade::OnSpawned(glm::vec3 position, glm::vec4 colour) {
    GetTransform().SetPosition(position);
    if (auto* body = GetGameObject().GetComponent<engine::Rigidbody>()) {
        body->SetPosition(position);
        body->SetVelocity(glm::vec3(0.0f));
    }
    _colour = colour;
    if (engine::MeshRenderer* renderer = _skinnedMeshRenderer.Get()) {
        // Its own material instance, so buyers never share a colour by accident: a copy of the
        // body's material as it is at the first spawn.
        if (!_ownMaterialInUse) {
            _ownMaterialInUse = true;
            const auto& body = renderer->GetMaterial();
            if (_ownMaterial && body && body.get() == _ownMaterialSource)
                *_ownMaterial = *body;
            else
                _ownMaterial = body ? std::make_shared<engine::Material>(*body) : FarmMeshes::Lit(colour);
        }
        _ownMaterial->SetColor(colour);
        renderer->SetMaterial(_ownMaterial);
    }
    if (_buyerController) _buyerController->ResetPath();
    if (_animator) {
        // A reused buyer walks again rather than pushing.
        _animator->Play(WalkState);
        _animator->Reset();
    }
    SetActive(true);
}

}  // namespace game
