#pragma once
// A track of the trolley in the island scene: the spline through its authored points, drawn as a
// line of sleepers. The junction joins a point of one track to the start of another.

#include "engine/core/Component.h"
#include "engine/spline/Spline.h"

#include <memory>
#include <vector>

namespace game {

class TrolleyTrack final : public engine::Component {
public:
    explicit TrolleyTrack(std::vector<glm::vec3> points) : _spline(std::move(points)) {}
    engine::spline::Spline& Spline() { return _spline; }

protected:
    void Awake() override;

private:
    engine::spline::Spline _spline;
};

class TrolleyJunction final : public engine::Component {
public:
    TrolleyJunction(TrolleyTrack& from, int fromPoint, TrolleyTrack& to, int toPoint);
    engine::spline::SplineNode& Node() { return _node; }

private:
    engine::spline::SplineNode _node;
};

}  // namespace game
