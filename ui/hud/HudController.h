#pragma once
// The HUD root's controller, made with each island: the gear opens the settings panel.

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"

#include <memory>

namespace game {

class IHudView;
class IUiSettings;

class HudController final : public engine::di::IInitializable, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable, engine::rx::IDisposable>;

    // settings null: the game runs without a panel and the gear does nothing.
    HudController(std::shared_ptr<IHudView> view, std::shared_ptr<IUiSettings> settings)
        : _view(std::move(view)), _settings(std::move(settings)) {}

    void Initialize() override;
    void Dispose() override { _subscriptions.Dispose(); }

private:
    std::shared_ptr<IHudView> _view;
    std::shared_ptr<IUiSettings> _settings;
    engine::rx::CompositeDisposable _subscriptions;
};

}  // namespace game
