/*
 * Turns speed and elapsed time into a fraction of the track's length and writes the resulting
 * place and facing to the object's transform. Advance gathers the crossed nodes, stores the new
 * progress and raises the event last; the setters only re-place the object.
 */
#include "engine/spline/SplineFollower.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace engine::spline {

void SplineFollower::SetTrack(Spline* spline, double progress) {
    _spline = spline;
    _progress = std::clamp(progress, 0.0, 1.0);
    ApplyPosition();
}

void SplineFollower::SetProgress(double progress) {
    _progress = std::clamp(progress, 0.0, 1.0);
    ApplyPosition();
}

void SplineFollower::Update() {
    Advance(GetApplication().GetTime().DeltaTime());
}

void SplineFollower::Advance(double dt) {
    if (_spline == nullptr || _spline->Length() <= 0 || _speed == 0 || dt <= 0) return;
    const double from = _progress;
    // At speed 5 for 0.5 s on a 50-unit track, progress grows by 0.05; the clamp stops travel at
    // either end.
    const double to = std::clamp(from + _speed * dt / _spline->Length(), 0.0, 1.0);
    if (to == from) return;
    std::vector<PassedNode> passed;
    for (int i = 0; i < _spline->PointCount(); ++i) {
        SplineNode* node = _spline->NodeAt(i);
        if (node == nullptr) continue;
        const double p = _spline->PointPercent(i);
        // Start excluded, end included: a step ending exactly on a node reports it now, and the
        // next step onward does not repeat it.
        const bool crossed = to > from ? (p > from && p <= to) : (p < from && p >= to);
        if (crossed) passed.push_back({node, _spline, i});
    }
    // Points are in track order; running backwards passes them the other way.
    if (to < from) std::reverse(passed.begin(), passed.end());
    // Stored before the handlers run, so a SetTrack made inside one is not overwritten.
    _progress = to;
    ApplyPosition();
    if (!passed.empty()) _onNode.Execute(passed);
}

void SplineFollower::ApplyPosition() {
    if (_spline == nullptr || _spline->PointCount() == 0) return;
    Transform& t = GetTransform();
    t.SetPosition(_spline->EvaluatePosition(_progress));
    if (!_faceDirection) return;
    glm::vec3 dir = _spline->EvaluateDirection(_progress);
    if (_speed < 0) dir = -dir;
    if (glm::length(dir) > 0) t.LookAt(t.Position() + dir);
}

}  // namespace engine::spline
