/*
 * Registers the GameAnalytics module with the SDK's service locator. Configure creates the
 * installer, whose constructor already binds the settings, so they are bound before Install runs.
 * Install then makes sure a client exists and hands over to the base installer, and the purchase
 * hook resolves that client.
 */
#include "sdk/providers/gameanalytics/GameAnalyticsInstaller.h"

#include "sdk/providers/gameanalytics/GAAnalyticsSettings.h"
#include "sdk/providers/gameanalytics/GAInAppPurchasesAnalytics.h"
#include "sdk/providers/gameanalytics/desktop/DesktopGameAnalytics.h"

#include "sdk/core/Quorlane.h"

namespace sdk {

void GameAnalyticsConfiguration::Configure() {
    Quorlane::ServiceLocator().AddInstaller(std::make_shared<GameAnalyticsInstaller>());
}

GameAnalyticsInstaller::GameAnalyticsInstaller() {
    // The settings object is owned elsewhere, so the shared_ptr gets an empty deleter; the default
    // one would delete it.
    Quorlane::ServiceLocator().Bind<GAAnalyticsSettings>().FromInstance(
        std::shared_ptr<GAAnalyticsSettings>(&GAAnalyticsSettings::Instance(), [](GAAnalyticsSettings*) {}));
}

void GameAnalyticsInstaller::Install() {
    auto& locator = ServiceLocator();
    // A client bound earlier wins. The check comes before the base Install because
    // InstallIAPAnalytics resolves the client.
    if (!locator.IsBound<IGameAnalyticsClient>())
        locator.Bind<IGameAnalyticsClient>().FromInstance(std::make_shared<DesktopGameAnalytics>());
    AbstractAnalyticsInstaller::Install();
}

void GameAnalyticsInstaller::InstallIAPAnalytics(IInAppPurchasesAnalyticsService& service) {
    AbstractAnalyticsInstaller::InstallIAPAnalytics(service);
    ServiceLocator().Bind<IInAppPurchasesAnalytics>().AddInstance(
        std::make_shared<GAInAppPurchasesAnalytics>(ServiceLocator().Resolve<IGameAnalyticsClient>()));
}

void GameAnalyticsInstaller::InstallAnalyticsMediationAds(IMediationAnalyticsService& service) {
    AbstractAnalyticsInstaller::InstallAnalyticsMediationAds(service);
}

}  // namespace sdk
