#pragma once
// Owns the one current screen: shows exactly the screens with that id, hides the rest, and
// follows the building zone the hero stands in (a locked building shows the locked notice).
// Single instance of the main scene.

#include "core/config/EBuilding.h"
#include "core/config/EScreen.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "ui/IUiNavigator.h"

#include <memory>
#include <vector>

namespace engine::di {
class Resolver;
}

namespace game {

class Buildings;
class IGameController;
class IUiScreen;

class UiNavigator final : public IUiNavigator, public engine::di::IInitializable, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<IUiNavigator, engine::di::IInitializable, engine::rx::IDisposable>;

    explicit UiNavigator(engine::di::Resolver& resolver);
    UiNavigator(std::vector<std::shared_ptr<IUiScreen>> screens, std::shared_ptr<Buildings> buildings,
                std::shared_ptr<IGameController> gameController);

    const engine::rx::ReadOnlyReactiveProperty<EScreen>& Screen() const override { return _screen; }
    void Open(EScreen screen) override;
    void SetUiDisabled(bool state) override { _disabled = state; }

    void Initialize() override;
    void Dispose() override { _lifetimeDisposables.Dispose(); }

    EScreen GetScreen(EBuilding building) const;

private:
    std::vector<std::shared_ptr<IUiScreen>> _screens;
    std::shared_ptr<Buildings> _buildings;
    std::shared_ptr<IGameController> _gameController;
    engine::rx::CompositeDisposable _lifetimeDisposables;
    engine::rx::ReactiveProperty<EScreen> _screen{EScreen::None};
    bool _disabled = false;
};

}  // namespace game
