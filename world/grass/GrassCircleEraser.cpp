/*
 * Refresh turns the transform into a sweep that the getters then report unchanged until the next
 * refresh or reset. Registration is separate: it needs both the hub and the enabled state, in
 * whichever order they arrive.
 */
#include "world/grass/GrassCircleEraser.h"

#include "world/hub/IIslandProxy.h"

#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"

#include <glm/common.hpp>

namespace game {

void GrassCircleEraser::Inject(engine::di::Resolver& resolver) {
    Construct(resolver.Resolve<IIslandProxy>());
}

void GrassCircleEraser::Construct(std::shared_ptr<IIslandProxy> islandProxy) {
    _islandProxy = std::move(islandProxy);
    // Enabled before the hub was known: register now.
    if (IsActiveAndEnabled()) SetActive(true);
}

glm::vec2 GrassCircleEraser::ReadPosition() const {
    const glm::vec3 p = GetTransform().Position();
    return {p.x, p.z};
}

void GrassCircleEraser::Refresh() {
    const glm::vec2 pos = ReadPosition();
    // Without an earlier centre the sweep has no length, so nothing is cut on the way from the
    // origin.
    _centerPrev = _hasCenter ? _center : pos;
    _center = pos;
    _hasCenter = true;
    _diameter = GetTransform().LossyScale().x;
    _radius = _diameter * 0.5f;
    _eraseData = game::EraseData{_centerPrev, _center, _radius};
}

// Drops the pending sweep, so a jump cuts no path; the radius stays from the last Refresh.
void GrassCircleEraser::ResetCenters() {
    _center = ReadPosition();
    _centerPrev = _center;
    _hasCenter = true;
    _eraseData = game::EraseData{_centerPrev, _center, _radius};
}

GrassRect GrassCircleEraser::Bounds() const {
    // From (0, 0) to (3, 1) with diameter 2 gives (-1, -1) to (4, 2).
    const glm::vec2 half(_diameter * 0.5f);
    return {glm::min(_centerPrev, _center) - half, glm::max(_centerPrev, _center) + half};
}

void GrassCircleEraser::SetActive(bool active) {
    // Repeated calls register once. The bend flag must not change while registered, or adding and
    // removing would not match.
    if (!_islandProxy || active == _registered) return;
    _registered = active;
    if (active) {
        _islandProxy->AddCircleEraser(*this);
        if (_bend) _islandProxy->AddBendCircleEraser(*this);
    } else {
        _islandProxy->RemoveCircleEraser(*this);
        if (_bend) _islandProxy->RemoveBendCircleEraser(*this);
    }
}

}  // namespace game
