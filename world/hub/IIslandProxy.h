#pragma once
// The long-lived hub of the current island (platform scene): its cleared totals and cleared
// texels, its grass record, grass map and the island's trolley, and the
// registration of grass erasers. Services subscribe once; the hub follows each new island.

#include "world/grass/ErasedTexel.h"
#include "world/grass/GrassEraserRef.h"

#include "engine/rx/Observable.h"
#include "engine/rx/ReadOnlyReactiveProperty.h"

#include <memory>

namespace game {

class IGrassMap;
class ITrolleyBuilding;
struct LevelGenConfig;

class IIslandProxy {
public:
    virtual ~IIslandProxy() = default;

    // The current island's cleared texel count (relayed from its grass map).
    virtual const engine::rx::ReadOnlyReactiveProperty<int>& ErasedTotal() const = 0;
    // Every cleared texel of whichever island is current.
    virtual engine::rx::Observable<ErasedTexel> ErasedOne() const = 0;
    // The current island's record, read through its holder at each call; null without an island.
    virtual const game::LevelGenConfig* LevelGenConfig() const = 0;
    // Null once the island that owned it is gone.
    virtual IGrassMap* GrassMap() const = 0;
    virtual ITrolleyBuilding* TrolleyBuilding() const = 0;

    // Erasers are held weakly: one destroyed without unregistering is dropped, never touched.
    virtual void AddBendCircleEraser(GrassEraserRef eraser) = 0;
    virtual void RemoveBendCircleEraser(GrassEraserRef eraser) = 0;
    virtual void AddCircleEraser(GrassEraserRef eraser) = 0;
    virtual void RemoveCircleEraser(GrassEraserRef eraser) = 0;
};

}  // namespace game
