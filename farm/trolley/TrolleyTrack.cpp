/*
 * Lays sleepers along a track's spline once, in Awake, and ties two tracks into one spline node.
 * The junction hands both splines to its node by reference.
 */
#include "farm/trolley/TrolleyTrack.h"

#include "farm/layout/FarmMeshes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

namespace game {

void TrolleyTrack::Awake() {
    // A sleeper every 0.6 units along the curve.
    const double length = _spline.Length();
    if (length <= 0) return;
    // The extra one is the sleeper at the start: a length of 2 gives floor(3.33) + 1 = 4 sleepers,
    // at 0, 0.6, 1.2 and 1.8.
    const int count = static_cast<int>(std::floor(length / 0.6)) + 1;
    for (int i = 0; i < count; ++i) {
        // Capped at 1 so that rounding cannot push the last sleeper past the end.
        const double percent = std::min(1.0, i * 0.6 / length);
        const glm::vec3 at = _spline.EvaluatePosition(percent);
        engine::MeshRenderer& sleeper = FarmMeshes::Box(GetGameObject(), "Sleeper", {at.x, 0.03f, at.z},
                                                        {1.1f, 0.06f, 0.22f}, {0.42f, 0.3f, 0.2f, 1.0f});
        engine::Transform& t = sleeper.GetTransform();
        const glm::vec3 dir = _spline.EvaluateDirection(percent);
        // The sleeper lies across the track.
        if (dir.x != 0 || dir.z != 0) t.LookAt(t.Position() + glm::vec3(dir.x, 0, dir.z));
    }
}

TrolleyJunction::TrolleyJunction(TrolleyTrack& from, int fromPoint, TrolleyTrack& to, int toPoint) {
    _node.AddConnection(from.Spline(), fromPoint);
    _node.AddConnection(to.Spline(), toPoint);
}

}  // namespace game
