/*
 * Moves a spline follower from the island track to the platform track, ends the run there and puts
 * the trolley back. Initialize must run first, because it records the start position and track
 * that each reset returns to. Hay calls are passed to the hay stack, whose total is reported at
 * the end of a run.
 */
#include "farm/trolley/TrolleyController.h"

#include "world/hay/IHayStackFacade.h"

#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"

namespace game {

using engine::spline::NodeConnection;
using engine::spline::PassedNode;

TrolleyController::TrolleyController(Collaborators c) : _c(std::move(c)) {}

void TrolleyController::Initialize() {
    if (_c.follower == nullptr) return;
    _startPosition = _c.follower->Progress();
    _c.follower->OnNode()
        .Subscribe([this](const std::vector<PassedNode>& passed) {
            const auto& connections = passed.front().node->Connections();
            // A node with a single connection leads nowhere else, so the trolley stays on its
            // track.
            if (connections.size() == 1) return;
            const NodeConnection here{passed.front().spline, passed.front().pointIndex};
            // The list also holds the point the trolley arrived by, so the other one is taken.
            const NodeConnection candidate = connections[0] == here ? connections[1] : connections[0];
            if (candidate.spline == _c.platformSpline && _c.platformSpline != nullptr)
                _c.follower->SetTrack(_c.platformSpline, 0);
        })
        .AddTo(_disposables);
    // Stored before the reset below, which puts the follower on this track.
    _defaultSpline = _c.follower->Track();
    TrolleyReset(nullptr);
}

void TrolleyController::StartMove(float speed) {
    if (_c.follower) _c.follower->SetSpeed(_c.config.SplineSpeedMultiplier * speed);
}

void TrolleyController::Tick() {
    auto* f = _c.follower;
    if (f == nullptr || f->Speed() == 0 || f->Track() != _c.platformSpline) return;
    if (f->Progress() >= _c.config.SplineEndOffset) {
        // Stopped before the event, so the speed check above keeps later ticks from finishing the
        // same run again.
        f->SetSpeed(0);
        _onFinish.Execute(_c.hayStack ? _c.hayStack->Total() : 0);
    }
}

void TrolleyController::TrolleyReset(std::function<void()> onReady) {
    if (_c.follower) {
        _c.follower->SetSpeed(0);
        _c.follower->SetTrack(_defaultSpline, _startPosition);
    }
    if (_c.hayStack) _c.hayStack->ResetHayStack();
    auto ready = [onReady = std::move(onReady)] {
        if (onReady) onReady();
    };
    if (_c.returnAnimation)
        _c.returnAnimation(_c.config.ReturnAnimationDuration, ready);
    else
        ready();
}

void TrolleyController::AddHay(Hay& hay) {
    if (_c.hayStack) _c.hayStack->SilentPush(hay);
}
void TrolleyController::AddHay() {
    if (_c.hayStack) _c.hayStack->AddCollected(1);
}
void TrolleyController::AddHay(EGrass type) {
    if (_c.hayStack) _c.hayStack->AddSkipedHay(type);
}

}  // namespace game
