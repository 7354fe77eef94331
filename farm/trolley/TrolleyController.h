#pragma once
// Drives the trolley's follower: the speed of a run, the switch onto the platform track at the
// junction, the stop at SplineEndOffset of the platform track, and the reset to the start.

#include "farm/trolley/ITrolleyController.h"

#include "core/config/TrolleyConfig.h"

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveCommand.h"

#include <memory>

namespace engine::spline {
class Spline;
class SplineFollower;
}  // namespace engine::spline

namespace game {

class IHayStackFacade;

class TrolleyController final : public ITrolleyController {
public:
    struct Collaborators {
        engine::spline::SplineFollower* follower = nullptr;
        engine::spline::Spline* platformSpline = nullptr;
        TrolleyConfig config;
        IHayStackFacade* hayStack = nullptr;
        // Grows the model back in over `duration`, then calls back (at once without a view).
        std::function<void(float duration, std::function<void()> onReady)> returnAnimation;
    };

    explicit TrolleyController(Collaborators c);

    engine::rx::Observable<int> OnFinish() const override { return _onFinish; }
    void StartMove(float speed) override;
    void TrolleyReset(std::function<void()> onReady) override;
    void AddHay(Hay& hay) override;
    void AddHay() override;
    void AddHay(EGrass type) override;

    void Initialize();
    void Tick();
    void Dispose() { _disposables.Dispose(); }

private:
    Collaborators _c;
    engine::spline::Spline* _defaultSpline = nullptr;
    double _startPosition = 0;
    engine::rx::CompositeDisposable _disposables;
    engine::rx::ReactiveCommand<int> _onFinish;
};

}  // namespace game
