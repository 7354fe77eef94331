#pragma once
// The wallets at the top of the HUD: a coin and a gem counter, big bold numbers with a dark rim
// over the scene, each the target of its own coin flight (soft and hard currency never share an
// effect, so one flight never waits for the other). Laid out by assets/ui/hud_currency.json; the
// icon pulses as the coins land. Without a layout (tests, tools) it draws itself with ImGui.

#include "engine/core/Component.h"
#include "engine/core/HookHandle.h"
#include "engine/core/Ref.h"
#include "engine/di/Interfaces.h"
#include "ui/hud/IHudCurrencyView.h"
#include "ui/widgets/UiLayout.h"

#include <glm/vec2.hpp>

#include <string>

namespace engine {
class Scene;
class UiLayer;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class UiGetCoinEffect;

class HudCurrencyView final : public engine::Component, public IHudCurrencyView {
public:
    using Interfaces = engine::di::Interfaces<IHudCurrencyView>;

    // Counter centres in reference units (1080 x 1920).
    static constexpr glm::vec2 kSoftCounter{290.0f, 120.0f};
    static constexpr glm::vec2 kHardCounter{790.0f, 120.0f};

    static UiViewSchema Schema();
    struct Parts {
        engine::ui::Text* softText = nullptr;
        engine::ui::Text* hardText = nullptr;
        engine::ui::Image* softIcon = nullptr;
        engine::ui::Image* hardIcon = nullptr;
    };

    // ui null and no parts: nothing is drawn; the counters and flights still run.
    HudCurrencyView(engine::UiLayer* ui, UiGetCoinEffect& softEffect, UiGetCoinEffect& hardEffect);
    HudCurrencyView(engine::UiLayer* ui, UiGetCoinEffect& softEffect, UiGetCoinEffect& hardEffect, Parts parts);
    // Builds the layout "hud_currency" into the scene with the view on its canvas; null (errors
    // logged) when the layout is bad.
    static HudCurrencyView* Build(engine::Scene& scene, engine::UiLayer* ui, UiGetCoinEffect& softEffect,
                                  UiGetCoinEffect& hardEffect);

    void SetSoftCurrencyAmount(std::int64_t amount) override;
    void SetHardCurrencyAmount(int amount) override;
    void PlaySoftCurrencyReward(int coins, int total, std::function<void(int)> perCoin,
                                std::function<void()> end) override;
    void PlayHardCurrencyReward(int amount, std::function<void(int)> perCoin, std::function<void()> end) override;

    const Parts& GetParts() const { return _parts; }
    const std::string& SoftText() const { return _softText; }
    const std::string& HardText() const { return _hardText; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Draw() const;
    bool Laid() const { return _parts.softText || _parts.hardText; }

    engine::UiLayer* _ui;
    Parts _parts;
    engine::Ref<UiGetCoinEffect> _soft;
    engine::Ref<UiGetCoinEffect> _hard;
    std::string _softText = "0";
    std::string _hardText = "0";
    engine::HookHandle _draw;
};

}  // namespace game
