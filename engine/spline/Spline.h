#pragma once
// A track through authored points: a centripetal Catmull-Rom curve (alpha 0.5, so it neither
// loops nor cusps between close points) with an arc-length table, so a position is asked for as
// the travelled fraction of the track's length. Nodes join points of several tracks.

#include <glm/vec3.hpp>

#include <vector>

namespace engine::spline {

class SplineNode;

class Spline {
public:
    Spline() = default;
    explicit Spline(std::vector<glm::vec3> points, int samplesPerSegment = 16);
    Spline(const Spline&) = delete;
    Spline& operator=(const Spline&) = delete;
    ~Spline();

    // Replaces the points and rebuilds the arc-length table.
    void SetPoints(std::vector<glm::vec3> points);
    const std::vector<glm::vec3>& Points() const { return _points; }
    int PointCount() const { return static_cast<int>(_points.size()); }

    // World units along the curve.
    double Length() const { return _length; }
    // The point at `percent` of the length (clamped to 0..1).
    glm::vec3 EvaluatePosition(double percent) const;
    // Unit direction of travel at `percent` (zero on a track without length).
    glm::vec3 EvaluateDirection(double percent) const;
    // Fraction of the length at which authored point `index` lies.
    double PointPercent(int index) const;

    // The node on point `index`, or null.
    SplineNode* NodeAt(int index) const;

private:
    friend class SplineNode;

    void Rebuild();
    glm::vec3 SegmentPoint(int segment, double t) const;
    // Segment and local parameter at an arc length.
    void Locate(double distance, int& segment, double& t) const;

    std::vector<glm::vec3> _points;
    int _samples = 16;
    // _arc[s * _samples + k]: length from the start to sample k of segment s; one extra at the end.
    std::vector<double> _arc;
    double _length = 0;
    std::vector<std::pair<int, SplineNode*>> _nodes;
};

// One point of one track that a node joins.
struct NodeConnection {
    Spline* spline = nullptr;
    int pointIndex = 0;
    bool operator==(const NodeConnection&) const = default;
};

// A junction: points of several tracks that lie at one place.
class SplineNode {
public:
    SplineNode() = default;
    SplineNode(const SplineNode&) = delete;
    SplineNode& operator=(const SplineNode&) = delete;
    ~SplineNode();

    // Joins point `pointIndex` of `spline`; a point holds at most one node (a later one replaces it).
    void AddConnection(Spline& spline, int pointIndex);
    const std::vector<NodeConnection>& Connections() const { return _connections; }

private:
    friend class Spline;
    void Forget(const Spline& spline);

    std::vector<NodeConnection> _connections;
};

}  // namespace engine::spline
