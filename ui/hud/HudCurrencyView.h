#pragma once
// The wallets at the top of the HUD: a coin and a gem counter, big bold numbers with a dark rim
// over the scene, each the target of its own coin flight (soft and hard currency never share an
// effect, so one flight never waits for the other).

#include "engine/core/Component.h"
#include "engine/core/HookHandle.h"
#include "engine/core/Ref.h"
#include "engine/di/Interfaces.h"
#include "ui/hud/IHudCurrencyView.h"

#include <glm/vec2.hpp>

#include <string>

namespace engine {
class UiLayer;
}

namespace game {

class UiGetCoinEffect;

class HudCurrencyView final : public engine::Component, public IHudCurrencyView {
public:
    using Interfaces = engine::di::Interfaces<IHudCurrencyView>;

    // Counter centres in reference units (1080 x 1920).
    static constexpr glm::vec2 kSoftCounter{290.0f, 120.0f};
    static constexpr glm::vec2 kHardCounter{790.0f, 120.0f};

    // ui null: nothing is drawn; the counters and flights still run.
    HudCurrencyView(engine::UiLayer* ui, UiGetCoinEffect& softEffect, UiGetCoinEffect& hardEffect);

    void SetSoftCurrencyAmount(std::int64_t amount) override;
    void SetHardCurrencyAmount(int amount) override;
    void PlaySoftCurrencyReward(int coins, int total, std::function<void(int)> perCoin,
                                std::function<void()> end) override;
    void PlayHardCurrencyReward(int amount, std::function<void(int)> perCoin, std::function<void()> end) override;

    const std::string& SoftText() const { return _softText; }
    const std::string& HardText() const { return _hardText; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Draw() const;

    engine::UiLayer* _ui;
    engine::Ref<UiGetCoinEffect> _soft;
    engine::Ref<UiGetCoinEffect> _hard;
    std::string _softText = "0";
    std::string _hardText = "0";
    engine::HookHandle _draw;
};

}  // namespace game
