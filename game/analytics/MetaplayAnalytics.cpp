/*
 * Awake publishes the component as the current instance and asks the SDK for the provider; each
 * public sender hands a fixed event name to Send, which forwards it.
 */
#include "game/analytics/MetaplayAnalytics.h"

#include "sdk/core/Quorlane.h"
#include "sdk/providers/appmetrica/AppMetricaAnalyticsService.h"

namespace game {
namespace {

MetaplayAnalytics*& CurrentInstance() {
    static MetaplayAnalytics* instance = nullptr;
    return instance;
}

}  // namespace

MetaplayAnalytics* MetaplayAnalytics::Instance() {
    return CurrentInstance();
}

void MetaplayAnalytics::Awake() {
    CurrentInstance() = this;
    std::weak_ptr<bool> alive = _alive;
    // The weak handle expires with this object, so a late callback cannot write _provider into
    // freed memory.
    sdk::Quorlane::InvokeAfterInitialize([this, alive] {
        if (alive.lock()) _provider = sdk::Quorlane::ServiceLocator().Resolve<sdk::AppMetricaAnalyticsService>();
    });
}

void MetaplayAnalytics::OnDestroy() {
    // Another instance may have taken the slot in its own Awake; its pointer is then kept.
    if (CurrentInstance() == this) CurrentInstance() = nullptr;
    *_alive = false;
}

void MetaplayAnalytics::Send(const std::string& name, int salesNumber) {
    if (!_provider) return;  // before the SDK is up: dropped
    // A negative number, the default, means no properties; 0 is still sent as sales_number.
    _provider->SendEvent(name, salesNumber < 0 ? nullptr : sdk::MakeProperties({{"sales_number", salesNumber}}),
                         sdk::EventProperties{}, false);
}

void MetaplayAnalytics::SendFirstGoodsSold() {
    Send(FirstGoodsSold);
}

void MetaplayAnalytics::SendPlayerSoldGoods(int salesNumber) {
    Send(PlayerSoldGoods, salesNumber);
}

void MetaplayAnalytics::SendFirstChickenUpgrade() {
    Send(FirstChickenUpgrade);
}

void MetaplayAnalytics::SendFirstCowUpgrade() {
    Send(FirstCowUpgrade);
}

}  // namespace game
