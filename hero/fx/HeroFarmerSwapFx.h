#pragma once
// The puff when the farmer avatar comes or goes, at the point of the avatar that appears.

#include "hero/avatars/AvatarFxPoint.h"

#include "engine/core/Component.h"
#include "engine/rx/CompositeDisposable.h"

#include <memory>
#include <vector>

namespace game {

class GameProfile;
class ParticleFX;

class HeroFarmerSwapFx final : public engine::Component {
public:
    HeroFarmerSwapFx(ParticleFX* smokeFx, std::vector<AvatarFxPoint> fxPoints)
        : _smokeFx(smokeFx), _fxPoints(std::move(fxPoints)) {}
    void Construct(std::shared_ptr<GameProfile> gameProfile) { _gameProfile = std::move(gameProfile); }
    void Begin();
    void Play();

protected:
    void Start() override { Begin(); }
    void OnDestroy() override { _disposables.Dispose(); }

private:
    ParticleFX* _smokeFx;
    std::vector<AvatarFxPoint> _fxPoints;
    std::shared_ptr<GameProfile> _gameProfile;
    engine::rx::CompositeDisposable _disposables;
    EAvatar _previous = EAvatar::None;
};

}  // namespace game
