#pragma once
// The bonus offer (assets/ui/hud_bonus.json): a round coin button under the gear with the reward
// ("1.5K"), a radial ring that runs down to the offer's end, and an endless pulse while shown.

#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"
#include "ui/hud/IHudBonusForUpgradeView.h"
#include "ui/widgets/UiLayout.h"

#include <memory>

namespace engine {
class Scene;
class GameObject;
namespace tween {
class Tween;
}
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

struct UiConfig;

class HudBonusForUpgradeView final : public engine::Component,
                                     public engine::di::IInjectable,
                                     public IHudBonusForUpgradeView {
public:
    using Interfaces = engine::di::Interfaces<IHudBonusForUpgradeView>;
    static UiViewSchema Schema();

    struct Parts {
        engine::GameObject* root = nullptr;  // what SetActive switches
        engine::ui::Button* button = nullptr;
        engine::ui::Text* reward = nullptr;
        engine::ui::Image* timer = nullptr;
    };

    explicit HudBonusForUpgradeView(Parts parts);
    static HudBonusForUpgradeView* Build(engine::Scene& scene);
    // The pulse's sizes and period from the interface config.
    void Inject(engine::di::Resolver& resolver) override;
    void Configure(const UiConfig& config);

    engine::rx::Observable<engine::rx::Unit> OnClick() const override;
    void SetActive(bool state) override;
    void SetReward(std::string label) override;
    void SetTimerFill(float value) override;

    const Parts& GetParts() const { return _parts; }
    bool IsPulsing() const;

private:
    void StartPulse();
    void StopPulse();

    Parts _parts;
    float _duration = 1.0f;
    float _defaultSize = 0.8f;
    float _increaseSize = 0.9f;
    std::shared_ptr<engine::tween::Tween> _pulse;
};

}  // namespace game
