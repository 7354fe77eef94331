#pragma once
// Raises the unload building's pay by SellBoostRate for SellBoostTime seconds of scaled time.
// While off it puts the building's multiplier back every frame.

#include "hero/boosts/ISellBoostController.h"

#include "core/config/BoostsConfig.h"

#include "engine/di/ITickable.h"
#include "engine/di/Interfaces.h"

#include <functional>
#include <memory>

namespace game {

class ISellBoostTarget;

class SellBoostController final : public ISellBoostController, public engine::di::ITickable {
public:
    using Interfaces = engine::di::Interfaces<ISellBoostController, engine::di::ITickable>;

    SellBoostController(const BoostsConfig& boostsConfig, std::shared_ptr<ISellBoostTarget> unloadBuilding,
                        std::function<float()> deltaTime);

    const engine::rx::ReadOnlyReactiveProperty<float>& Remain() const override { return _remain; }
    bool IsActive() const override { return _isActive; }
    void Enable() override;
    void Tick() override;

private:
    BoostsConfig _boostsConfig;
    std::shared_ptr<ISellBoostTarget> _unloadBuilding;
    std::function<float()> _deltaTime;
    engine::rx::ReactiveProperty<float> _remain{0.0f};
    bool _isActive = false;
};

}  // namespace game
