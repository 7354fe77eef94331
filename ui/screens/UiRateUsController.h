#pragma once
// The rate-us popup's controller: when the remote start level is above 0, the hero's first sale
// at the unload building on that level or later opens the popup, once per player (the saved
// flag IsFirstUsedUnload); closing it returns to no screen.

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/Observable.h"
#include "ui/screens/UiControllerBase.h"
#include "ui/screens/UiRateUsScreen.h"

#include <functional>
#include <memory>

namespace game {

class GameProfile;

class UiRateUsController final : public UiControllerBase, public engine::di::IInitializable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable, engine::rx::IDisposable>;

    struct Collaborators {
        std::shared_ptr<IUiNavigator> navigator;
        std::shared_ptr<engine::rx::FrameScheduler> scheduler;
        std::shared_ptr<IUiScreen> screen;
        std::shared_ptr<IUiRateUsScreen> popup;
        std::shared_ptr<GameProfile> profile;
        // The remote record as it is at start.
        std::function<RateUsConfig()> config;
        engine::rx::Observable<engine::rx::Unit> uploadEnd;
    };

    explicit UiRateUsController(Collaborators c);

    IUiScreen& Screen() override { return *_c.screen; }
    void Initialize() override;

private:
    Collaborators _c;
};

}  // namespace game
