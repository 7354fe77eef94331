#pragma once
// Base of the screen controllers: open and close their own screen through the navigator, with a
// 0.25-second guard against reopening right after a close (zone-driven opening is not held back).

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine::rx {
class FrameScheduler;
}

namespace game {

class IUiNavigator;
class IUiScreen;

class UiControllerBase : public engine::rx::IDisposable {
public:
    static constexpr double ReopenDelay = 0.25;

    UiControllerBase(std::shared_ptr<IUiNavigator> navigator, std::shared_ptr<engine::rx::FrameScheduler> scheduler);
    ~UiControllerBase() override = default;

    virtual IUiScreen& Screen() = 0;
    virtual void OpenHandler();
    virtual void CloseHandler();
    void Dispose() override {
        LifetimeDisposables.Dispose();
        _reopenTimers.clear();
        _reopensDone = 0;
    }

    bool IsOpenDelay = false;

protected:
    std::shared_ptr<IUiNavigator> _navigator;
    std::shared_ptr<engine::rx::FrameScheduler> _scheduler;
    engine::rx::CompositeDisposable LifetimeDisposables;

private:
    std::vector<engine::rx::Disposable> _reopenTimers;  // oldest first
    std::size_t _reopensDone = 0;                       // how many of them have ended
};

}  // namespace game
