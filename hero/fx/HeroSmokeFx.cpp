/*
 * Keeps two subscriptions: the struggle state switches smoke and sparks together, and the active
 * avatar decides where this object sits. Construct has to come before Begin, because a
 * collaborator that is null at that moment means its subscription is never made.
 */
#include "hero/fx/HeroSmokeFx.h"

#include "core/profile/GameProfile.h"
#include "hero/avatars/IHeroAvatar.h"
#include "hero/control/IHeroController.h"
#include "hero/fx/ParticleFX.h"

#include "engine/core/Transform.h"

namespace game {

void HeroSmokeFx::Construct(std::shared_ptr<IHeroController> heroController, std::shared_ptr<GameProfile> gameProfile,
                            std::shared_ptr<IHeroAvatar> heroAvatar) {
    _heroController = std::move(heroController);
    _gameProfile = std::move(gameProfile);
    _heroAvatar = std::move(heroAvatar);
}

void HeroSmokeFx::Begin() {
    if (_heroController)
        _heroController->IsStruggle()
            .Subscribe([this](bool on) {
                if (_smokeFx) _smokeFx->PlayStop(on);
                if (_sparksFx) _sparksFx->PlayStop(on);
            })
            .AddTo(_disposables);
    if (_gameProfile && _heroAvatar)
        _gameProfile->AcitveAvatar
            .Subscribe([this](EAvatar avatar) {
                // The point is optional: an avatar without one leaves the object at its last
                // position.
                if (auto point = _heroAvatar->GetSmokeEffectOffset(avatar)) GetTransform().SetLocalPosition(*point);
            })
            .AddTo(_disposables);
}

}  // namespace game
