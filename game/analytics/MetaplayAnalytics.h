#pragma once
// The farm's events. A component of the main scene, made with its context; they go to the
// AppMetrica provider only, resolved once the SDK is up (dropped before).

#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace sdk {
class AppMetricaAnalyticsService;
}

namespace game {

class MetaplayAnalytics final : public engine::Component {
public:
    static constexpr const char* FirstGoodsSold = "first_goods_sold";
    static constexpr const char* PlayerSoldGoods = "player_sold_goods";
    static constexpr const char* FirstChickenUpgrade = "first_chicken_upgrade";
    static constexpr const char* FirstCowUpgrade = "first_cow_upgrade";

    // The one live instance (the main scene's), or null.
    static MetaplayAnalytics* Instance();

    void SendFirstGoodsSold();
    void SendPlayerSoldGoods(int salesNumber);
    void SendFirstChickenUpgrade();
    void SendFirstCowUpgrade();

    bool IsProviderResolved() const { return _provider != nullptr; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Send(const std::string& name, int salesNumber = -1);

    std::shared_ptr<sdk::AppMetricaAnalyticsService> _provider;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace game
