#pragma once
// One visual variant of a carried hay stack (e.g. per hero avatar): whole layers drawn as one
// voxel cube, the unfinished top layer as real pooled pieces, flights into slots.

#include "core/config/EGrass.h"
#include "engine/rx/Observable.h"
#include "engine/tween/Callback.h"

#include <glm/vec3.hpp>

#include <functional>
#include <vector>

namespace game {

class Hay;

class IHayStackView {
public:
    virtual ~IHayStackView() = default;

    // Fires with the view when it starts and whenever it is enabled again after starting.
    virtual engine::rx::Observable<IHayStackView*> OnEnabled() const = 0;
    virtual bool IsActive() const = 0;
    // World point of slot n for hay leaving or arriving (height capped).
    virtual glm::vec3 GetHayUnloadPos(int n) const = 0;
    virtual glm::vec3 CalcHayStackTopPosition(int n) const = 0;
    // Refresh after a count change; `types` is the controller's list (one entry per landed hay).
    virtual void SetupHayStackCube(int collected, const std::vector<EGrass>& types) = 0;
    virtual void StartLoadAnimation(Hay& hay, int index, engine::tween::Callback<void()> done) = 0;
    // The top real piece, or false when the top layer holds none.
    virtual bool TryUnloadHay(Hay*& hay) = 0;
    virtual void Load(EGrass type, int index) = 0;
    virtual void Load(Hay& hay, int index) = 0;
    virtual void SetFullState(bool full) = 0;
    virtual void SetInfiniteTrunkState(bool infinite) = 0;
    virtual void RedrawTopLayer() = 0;
};

}  // namespace game
