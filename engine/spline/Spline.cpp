/*
 * Evaluates a centripetal Catmull-Rom curve through a list of points, addressed by the fraction of
 * its length travelled. Rebuild samples each segment into _arc, a table of running lengths, and
 * Locate searches that table to turn a distance back into a segment and a parameter for
 * SegmentPoint. The table must therefore be rebuilt whenever the points change, as SetPoints does.
 * Splines and nodes hold plain pointers to each other, so linking and both destructors keep the
 * two sides in step.
 */
#include "engine/spline/Spline.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine::spline {

// At least one sample is forced, because _samples is used as a divisor.
Spline::Spline(std::vector<glm::vec3> points, int samplesPerSegment) : _samples(std::max(1, samplesPerSegment)) {
    SetPoints(std::move(points));
}

Spline::~Spline() {
    // Forget edits only the node's own list, so _nodes does not change during this loop.
    for (auto& [index, node] : _nodes) node->Forget(*this);
}

void Spline::SetPoints(std::vector<glm::vec3> points) {
    _points = std::move(points);
    Rebuild();
}

void Spline::Rebuild() {
    _arc.clear();
    _length = 0;
    const int segments = PointCount() - 1;
    // With fewer than two points the table stays empty and the length zero, which the evaluators
    // test before calling Locate.
    if (segments < 1) return;
    _arc.reserve(static_cast<size_t>(segments * _samples + 1));
    glm::vec3 previous = _points.front();
    for (int s = 0; s < segments; ++s) {
        for (int k = 0; k < _samples; ++k) {
            // Entry s * _samples + k holds the length up to sample k of segment s. Three points
            // with 10 samples give 21 entries, and entry 10 belongs to the middle point.
            const glm::vec3 p = SegmentPoint(s, static_cast<double>(k) / _samples);
            _length += glm::distance(previous, p);
            _arc.push_back(_length);
            previous = p;
        }
    }
    // The loop stops one step short of each segment's end, so the last point is added here. The
    // lengths are sums of straight chords between samples.
    _length += glm::distance(previous, _points.back());
    _arc.push_back(_length);
}

namespace {

double Knot(double t, const glm::dvec3& a, const glm::dvec3& b) {
    // Centripetal: the knot step is the square root of the chord length.
    return t + std::sqrt(std::max(glm::distance(a, b), 1e-9));
}

glm::dvec3 Lerp(const glm::dvec3& a, const glm::dvec3& b, double t0, double t1, double t) {
    // Also extrapolates: between knots 0 and 2, t = 3 gives weights -0.5 and 1.5. SegmentPoint
    // relies on this for its outer pairs.
    return (t1 - t) / (t1 - t0) * a + (t - t0) / (t1 - t0) * b;
}

}  // namespace

// Requires segment to be from 0 to PointCount() - 2; u runs from 0 at its first point to 1 at its
// second.
glm::vec3 Spline::SegmentPoint(int segment, double u) const {
    const int n = PointCount();
    const glm::dvec3 p1 = _points[segment];
    const glm::dvec3 p2 = _points[segment + 1];
    // The ends are mirrored so the curve starts and stops on its first and last points.
    const glm::dvec3 p0 = segment > 0 ? glm::dvec3(_points[segment - 1]) : p1 + (p1 - p2);
    const glm::dvec3 p3 = segment + 2 < n ? glm::dvec3(_points[segment + 2]) : p2 + (p2 - p1);
    if (glm::distance(p1, p2) < 1e-9) return glm::vec3(p1);
    const double t0 = 0;
    const double t1 = Knot(t0, p0, p1);
    const double t2 = Knot(t1, p1, p2);
    const double t3 = Knot(t2, p2, p3);
    // Only the middle knot interval is drawn; p0 and p3 just shape the bend. Three blends reduce
    // to two and then one, and at u = 0 the result is p1.
    const double t = t1 + (t2 - t1) * u;
    const glm::dvec3 a1 = Lerp(p0, p1, t0, t1, t);
    const glm::dvec3 a2 = Lerp(p1, p2, t1, t2, t);
    const glm::dvec3 a3 = Lerp(p2, p3, t2, t3, t);
    const glm::dvec3 b1 = Lerp(a1, a2, t0, t2, t);
    const glm::dvec3 b2 = Lerp(a2, a3, t1, t3, t);
    return glm::vec3(Lerp(b1, b2, t1, t2, t));
}

void Spline::Locate(double distance, int& segment, double& t) const {
    distance = std::clamp(distance, 0.0, _length);
    // First sample at or past the distance.
    auto it = std::lower_bound(_arc.begin(), _arc.end(), distance);
    size_t i = static_cast<size_t>(std::distance(_arc.begin(), it));
    // There is no earlier entry to interpolate from at the very start.
    if (i == 0) {
        segment = 0;
        t = 0;
        return;
    }
    if (i >= _arc.size()) i = _arc.size() - 1;
    const double before = _arc[i - 1];
    const double span = _arc[i] - before;
    const double f = span > 0 ? (distance - before) / span : 0;
    const double sample = static_cast<double>(i - 1) + f;  // in sample steps from the start
    // With 10 samples per segment, sample 13.5 gives segment 1 and t = 0.35. At the end of a
    // three-point curve, sample 20 would give segment 2, so it is capped to 1 and t becomes 1.
    segment = std::min(static_cast<int>(sample / _samples), PointCount() - 2);
    t = std::clamp(sample / _samples - segment, 0.0, 1.0);
}

glm::vec3 Spline::EvaluatePosition(double percent) const {
    if (_points.empty()) return glm::vec3(0);
    if (PointCount() == 1 || _length <= 0) return _points.front();
    percent = std::clamp(percent, 0.0, 1.0);
    if (percent >= 1.0) return _points.back();
    int segment = 0;
    double t = 0;
    Locate(percent * _length, segment, t);
    return SegmentPoint(segment, t);
}

glm::vec3 Spline::EvaluateDirection(double percent) const {
    if (_length <= 0) return glm::vec3(0);
    // Looks 0.05 units to each side, but at most 1% of the curve: length 20 gives a step of
    // 0.0025. At the ends clamping makes the difference one-sided.
    const double step = std::min(0.01, 0.05 / _length);
    const double a = std::clamp(percent - step, 0.0, 1.0);
    const double b = std::clamp(percent + step, 0.0, 1.0);
    const glm::vec3 d = EvaluatePosition(b) - EvaluatePosition(a);
    const float len = glm::length(d);
    return len > 0 ? d / len : glm::vec3(0);
}

double Spline::PointPercent(int index) const {
    if (_length <= 0 || index <= 0) return 0;
    if (index >= PointCount() - 1) return 1;
    // Relies on the table layout from Rebuild, where every point falls on a multiple of _samples.
    return _arc[static_cast<size_t>(index * _samples)] / _length;
}

SplineNode* Spline::NodeAt(int index) const {
    for (const auto& [i, node] : _nodes)
        if (i == index) return node;
    return nullptr;
}

SplineNode::~SplineNode() {
    // Several connections to one spline are fine: the first pass removes all its entries for this
    // node, and later ones find nothing.
    for (const auto& c : _connections)
        std::erase_if(c.spline->_nodes, [this](const auto& entry) { return entry.second == this; });
}

void SplineNode::AddConnection(Spline& spline, int pointIndex) {
    // A point has one node, so the previous owner is unlinked on both sides first. This also stops
    // a duplicate when the same node is added again.
    if (SplineNode* old = spline.NodeAt(pointIndex)) {
        std::erase(old->_connections, NodeConnection{&spline, pointIndex});
        std::erase_if(spline._nodes, [pointIndex](const auto& entry) { return entry.first == pointIndex; });
    }
    _connections.push_back({&spline, pointIndex});
    spline._nodes.emplace_back(pointIndex, this);
}

void SplineNode::Forget(const Spline& spline) {
    std::erase_if(_connections, [&spline](const NodeConnection& c) { return c.spline == &spline; });
}

}  // namespace engine::spline
