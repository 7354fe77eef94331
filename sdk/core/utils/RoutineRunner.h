#pragma once
// The SDK's routine runner over the engine's: every routine it starts is bound to the runner's own
// lifetime token, so disposing the SDK stops them all and nothing outlives what it captured.

#include "sdk/core/utils/IRoutineRunner.h"

#include "engine/core/LifetimeToken.h"

namespace engine {
class RoutineRunner;
}

namespace sdk {

class RoutineRunner final : public IRoutineRunner {
public:
    explicit RoutineRunner(engine::RoutineRunner& engineRunner);
    ~RoutineRunner() override;

    engine::RoutineHandle Run(engine::Routine routine) override;
    engine::RoutineHandle Run(float delaySeconds, std::function<void()> action) override;
    void Stop(const engine::RoutineHandle& handle) override { handle.Stop(); }
    bool CanRun() const override { return !_token.IsDisposed(); }

    // Stops every routine started here.
    void Dispose();

private:
    engine::RoutineRunner& _engineRunner;
    engine::LifetimeToken _token;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::RoutineRunner, sdk::IRoutineRunner);
