/*
 * Holds the two effects and shares ownership of the services it listens to, from Start until
 * OnDestroy.
 */
#pragma once
// Smoke and sparks while the hero struggles, placed at the active avatar's smoke point.

#include "engine/core/Component.h"
#include "engine/rx/CompositeDisposable.h"

#include <memory>

namespace game {

class GameProfile;
class IHeroAvatar;
class IHeroController;
class ParticleFX;

class HeroSmokeFx final : public engine::Component {
public:
    HeroSmokeFx(ParticleFX* smokeFx, ParticleFX* sparksFx) : _smokeFx(smokeFx), _sparksFx(sparksFx) {}
    void Construct(std::shared_ptr<IHeroController> heroController, std::shared_ptr<GameProfile> gameProfile,
                   std::shared_ptr<IHeroAvatar> heroAvatar);
    // Subscribes anew on each call, so it should run once; Start already does it.
    void Begin();

protected:
    void Start() override { Begin(); }
    // Ends the subscriptions, whose handlers capture this and must not run after the component is
    // gone.
    void OnDestroy() override { _disposables.Dispose(); }

private:
    // Either effect may be null and is then skipped.
    ParticleFX* _smokeFx;
    ParticleFX* _sparksFx;
    std::shared_ptr<IHeroController> _heroController;
    std::shared_ptr<GameProfile> _gameProfile;
    std::shared_ptr<IHeroAvatar> _heroAvatar;
    engine::rx::CompositeDisposable _disposables;
};

}  // namespace game
