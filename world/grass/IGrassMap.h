#pragma once
// The current island's cut mask as the rest of the game sees it: an event per cleared texel
// (position, grass type and texel), the cleared totals, the hay pieces to put back after a load,
// eraser registration, world/texel conversion and the area erase (the trolley's purchase).

#include "world/grass/ErasedTexel.h"
#include "world/grass/GrassEraserRef.h"
#include "world/grass/GrassRect.h"

#include "engine/rx/Observable.h"
#include "engine/rx/ReadOnlyReactiveProperty.h"

#include <glm/vec2.hpp>

#include <functional>
#include <vector>

namespace game {

class GrassMaskTexture;

class IGrassMap {
public:
    virtual ~IGrassMap() = default;

    // --- Events
    // One per cleared texel, raised inside the erase pass (before the pass's totals change).
    virtual engine::rx::Observable<ErasedTexel> ErasedOne() const = 0;
    // Per pass that cleared something: the count.
    virtual engine::rx::Observable<int> Erased() const = 0;
    // Texels cleared on this island so far, those of earlier plays included.
    virtual const engine::rx::ReadOnlyReactiveProperty<int>& ErasedTotal() const = 0;
    virtual const GrassMaskTexture& Texture() const = 0;
    // One per hay piece to restore at start: (world position, grass type, texel) of a cut texel.
    virtual engine::rx::Observable<ErasedTexel> OnRestoreBlock() const = 0;

    // --- Erasers, held weakly: one destroyed without unregistering just stops cutting.
    virtual void AddCircleErasers(const std::vector<GrassEraserRef>& erasers) = 0;
    // Joins the group of the eraser's Parent(), once.
    virtual void AddCircleEraser(GrassEraserRef eraser) = 0;
    virtual void RemoveCircleEraser(GrassEraserRef eraser) = 0;

    // --- Coordinates: world (x, z) <-> texel; texel (0, 0) is the grass area's minimum corner.
    virtual glm::ivec2 WorldToTexture(glm::vec2 worldXZ) const = 0;
    virtual glm::vec2 TextureToWorld(int x, int y) const = 0;

    // Clears the standing texels of the world rectangle whose position passes the predicate.
    virtual void Erase(const GrassRect& bounds, const std::function<bool(glm::vec2)>& isInside) = 0;
};

}  // namespace game
