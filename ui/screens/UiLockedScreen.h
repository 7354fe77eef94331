#pragma once
// The locked-building notice: opened by the navigator when the hero walks into a building that
// the player's level has not unlocked yet; shows the building's name and "level {0}".

#include "engine/core/HookHandle.h"
#include "ui/screens/UiScreen.h"

#include <memory>
#include <string>

namespace engine {
class UiLayer;
}

namespace game {

class Buildings;
struct GameplayConfig;

class UiLockedScreen : public UiScreen {
public:
    // `ui` may be null: the texts are still filled, nothing is drawn.
    explicit UiLockedScreen(engine::UiLayer* ui = nullptr) : _ui(ui) {}

    void Inject(engine::di::Resolver& resolver) override;
    void Construct(std::shared_ptr<IUiNavigator> navigator, std::shared_ptr<Buildings> buildings,
                   std::shared_ptr<const GameplayConfig> gameplay);

    const std::string& BuildingNameText() const { return _buildingName; }
    const std::string& RequiredLevelText() const { return _requiredLevel; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fill();
    void Draw();

    engine::UiLayer* _ui;
    std::shared_ptr<Buildings> _buildings;
    std::shared_ptr<const GameplayConfig> _gameplay;
    std::string _buildingName;
    std::string _requiredLevel;
    engine::HookHandle _draw;
};

}  // namespace game
