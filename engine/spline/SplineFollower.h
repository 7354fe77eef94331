#pragma once
// Moves its object along a track at a speed in world units per second; its progress is the
// fraction of the track's length travelled. Every frame that carries it over nodes raises
// OnNode once with every node passed in that frame, in the order passed, so a large step skips
// none. A handler may put the follower on another track at once (SetTrack); the rest of the step
// is then dropped.

#include "engine/core/Component.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/spline/Spline.h"

#include <vector>

namespace engine::spline {

// A node passed, with the point of the track the follower was on.
struct PassedNode {
    SplineNode* node = nullptr;
    Spline* spline = nullptr;
    int pointIndex = 0;
};

class SplineFollower : public Component {
public:
    Spline* Track() const { return _spline; }
    // Puts the follower on `spline` at `progress` (clamped to 0..1); passes no node.
    void SetTrack(Spline* spline, double progress = 0);
    double Progress() const { return _progress; }
    void SetProgress(double progress);
    // World units per second; negative runs backwards.
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    // Whether the object turns to face along the track.
    void SetFaceDirection(bool face) { _faceDirection = face; }

    // Moves by `dt` seconds of travel; the component does this every frame on scaled time.
    void Advance(double dt);
    // The object's place at the current progress.
    void ApplyPosition();

    engine::rx::Observable<std::vector<PassedNode>> OnNode() const { return _onNode; }

protected:
    void Update() override;

private:
    Spline* _spline = nullptr;
    double _progress = 0;
    float _speed = 0;
    bool _faceDirection = true;
    engine::rx::ReactiveCommand<std::vector<PassedNode>> _onNode;
};

}  // namespace engine::spline
