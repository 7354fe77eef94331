#pragma once
// The current platform scene as project-wide services see it: the unload building's upload
// events and whether the open screen holds interstitial ads back.

#include "engine/rx/Observable.h"
#include "engine/rx/ReadOnlyReactiveProperty.h"
#include "engine/rx/Unit.h"

namespace game {

class IPlatformProxy {
public:
    virtual ~IPlatformProxy() = default;
    virtual engine::rx::Observable<engine::rx::Unit> OnHeroStartUpload() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnHeroEndUpload() const = 0;
    virtual const engine::rx::ReadOnlyReactiveProperty<bool>& IsInterstitialSuspended() const = 0;
};

}  // namespace game
