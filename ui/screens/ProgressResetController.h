#pragma once
// The reset popup's controller: all confirmations given, the game moves on to the next island
// (after a world's last island, the next world's first) and the popup closes.

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "ui/screens/UiControllerBase.h"

#include <memory>

namespace game {

class IGcLevel;
class IResetPopup;

class ProgressResetController final : public UiControllerBase, public engine::di::IInitializable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable, engine::rx::IDisposable>;

    ProgressResetController(std::shared_ptr<IUiNavigator> navigator,
                            std::shared_ptr<engine::rx::FrameScheduler> scheduler, std::shared_ptr<IUiScreen> screen,
                            std::shared_ptr<IResetPopup> popup, std::shared_ptr<IGcLevel> level)
        : UiControllerBase(std::move(navigator), std::move(scheduler)),
          _screen(std::move(screen)),
          _popup(std::move(popup)),
          _level(std::move(level)) {}

    IUiScreen& Screen() override { return *_screen; }
    void Initialize() override;

private:
    std::shared_ptr<IUiScreen> _screen;
    std::shared_ptr<IResetPopup> _popup;
    std::shared_ptr<IGcLevel> _level;
};

}  // namespace game
