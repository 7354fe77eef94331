#pragma once
// The unload building as the rest of the game sees it: the sell boost sets the multiplier, the
// trolley loads crude, the platform hub and analytics follow the visit events.

#include "hero/boosts/ISellBoostTarget.h"

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace game {

class IUnloadBuildingFacade : public ISellBoostTarget {
public:
    virtual ~IUnloadBuildingFacade() = default;

    virtual engine::rx::Observable<engine::rx::Unit> OnHeroStartUpload() = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnUploadEnd() = 0;
    // Never fires without the farmer system (there is no press).
    virtual engine::rx::Observable<engine::rx::Unit> OnProducedHay() = 0;
    virtual void LoadCrude(int amount) = 0;
};

}  // namespace game
