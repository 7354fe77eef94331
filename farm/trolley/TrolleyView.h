#pragma once
// The trolley's look and motion: the follower that runs it along its tracks, the platform track
// it crosses onto, the model shown once taken (the idle model before), the grow-in after a run,
// and the circle eraser that mows under it.

#include "engine/core/Component.h"

#include <functional>
#include <memory>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::spline {
class Spline;
class SplineFollower;
}  // namespace engine::spline
namespace engine::tween {
class Tween;
}

namespace game {

class GrassCircleEraser;

class TrolleyView final : public engine::Component {
public:
    struct Parts {
        engine::spline::SplineFollower* follower = nullptr;
        engine::spline::Spline* platformSpline = nullptr;
        engine::Transform* model = nullptr;
        engine::GameObject* inactiveModel = nullptr;
        GrassCircleEraser* eraser = nullptr;
    };
    explicit TrolleyView(Parts parts) : _p(parts) {}

    engine::spline::SplineFollower* SplineFollower() const { return _p.follower; }
    engine::spline::Spline* PlatformSpline() const { return _p.platformSpline; }
    // The follower is the tracer too: it raises the node events.
    engine::spline::SplineFollower* SplineTracer() const { return _p.follower; }
    void Activate();
    void ShowReturnAnimation(float duration, std::function<void()> onReady);
    void SetEraserActive(bool state);

protected:
    void OnDestroy() override;

private:
    Parts _p;
    std::shared_ptr<engine::tween::Tween> _return;
};

}  // namespace game
