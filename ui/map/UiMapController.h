#pragma once
// Opens the world map when the hero walks into the map building's zone (even while the building
// is locked: the map replaces the locked notice) and closes it when he walks out or the screen
// closes; the HUD hides while the map is open. Made anew with each island.

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "ui/screens/IUiScreen.h"
#include "ui/screens/UiControllerBase.h"

#include <memory>

namespace engine::di {
class Resolver;
}

namespace game {

class Buildings;
class IHudView;
class IUiMapScreen;
class IUiScreen;

class UiMapController final : public UiControllerBase, public engine::di::IInitializable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable, engine::rx::IDisposable>;

    struct Deps {
        std::shared_ptr<IHudView> hud;  // may be null
        std::shared_ptr<IUiMapScreen> screen;
        std::shared_ptr<Buildings> buildings;
        std::shared_ptr<IUiNavigator> navigator;
        std::shared_ptr<engine::rx::FrameScheduler> scheduler;  // may be null
    };

    explicit UiMapController(engine::di::Resolver& resolver);
    explicit UiMapController(Deps deps);

    IUiScreen& Screen() override;
    void OpenHandler() override;
    void CloseHandler() override;
    void Initialize() override;

private:
    Deps _d;
    std::unique_ptr<IUiScreen> _view;
};

}  // namespace game
