/*
 * Moves this object to the arriving avatar's point and plays the smoke there when the farmer comes
 * or goes.
 */
#include "hero/fx/HeroFarmerSwapFx.h"

#include "core/profile/GameProfile.h"
#include "hero/fx/ParticleFX.h"

#include "engine/core/Transform.h"

namespace game {

void HeroFarmerSwapFx::Play() {
    if (_smokeFx) _smokeFx->Play();
}

void HeroFarmerSwapFx::Begin() {
    if (!_gameProfile) return;
    _gameProfile->AcitveAvatar
        .Subscribe([this](EAvatar avatar) {
            // _previous still holds the avatar being left, so a change between two other avatars
            // makes no puff; it is updated last for that reason.
            if (avatar == EAvatar::Farmer || _previous == EAvatar::Farmer) {
                glm::vec3 at(0.0f);
                for (const auto& p : _fxPoints)
                    if (p.Avatar == avatar && p.Point) {
                        at = p.Point->Position();
                        break;
                    }
                GetTransform().SetPosition(at);
                Play();
            }
            _previous = avatar;
        })
        .AddTo(_disposables);
}

}  // namespace game
