#pragma once
// A fresh SDK with the advertising module and the mediation module switched on, over our
// stand-in of the mediation SDK: two ad units per full-screen type and one banner unit. The
// stand-in answers its start at once; ads load, show and pay only when a test delivers them.

#include "sdk/providers/applovin/AppLovinMediator.h"
#include "sdk/providers/applovin/AppLovinSdkSettings.h"
#include "sdk/providers/applovin/desktop/MaxSdk.h"

#include "sdk/ads/AdvertisingManager.h"
#include "sdk/ads/AdvertisingModule.h"
#include "sdk/ads/QuorlaneAdvertising.h"
#include "sdk/services/consent/IConsentManager.h"

#include "sdk/core/locator/IServiceLocator.h"

#include "tests/sdk/core/SdkFixture.h"
#include "tests/support/fakes/FakeConsentManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace sdk::testing {

class AppLovinFixture : public QuorlaneFixture {
protected:
    void SetUp() override {
        QuorlaneFixture::SetUp();
        MaxSdk::ResetForTests();
        WriteSettings(R"([
            {"Type": "Banner", "AdUnitIds": ["ban-a"]},
            {"Type": "Interstitial", "AdUnitIds": ["int-a", "int-b"]},
            {"Type": "RewardedVideo", "AdUnitIds": ["rew-a", "rew-b"]}])");
    }

    void TearDown() override {
        // These events are static and outlive the fixture, while the two handlers hold a pointer
        // to it. Without Start both ids are still 0.
        QuorlaneAdvertising::BeforeFullScreenAdOpened().Remove(_before);
        QuorlaneAdvertising::AfterFullScreenAdOpened().Remove(_after);
        MaxSdk::ResetForTests();
        QuorlaneFixture::TearDown();
    }

    // The modules text is pasted in as it is, so it must be a valid JSON array. To take effect, a
    // new call has to come before Install or Start.
    void WriteSettings(const std::string& modules, bool enabled = true) {
        WriteAsset("AppLovin", "AppLovinSdkSettings",
                   std::string(R"({"IsModuleEnabled": )") + (enabled ? "true" : "false") +
                       R"(, "SdkKey": "test-key", "AdModulesSettings": )" + modules +
                       R"(, "AppLovinBannerPosition": "TopCenter", "BannerBackgroundColor": )" +
                       R"({"R": 1.0, "G": 0.5, "B": 0.25, "A": 1.0}})");
    }

    // The hooks, then the installers only (the mediator is not started).
    void Install() {
        AdvertisingConfiguration::Configure();
        AppLovinConfiguration::Configure();
        // The configuration calls above come first, so that what they set up is there when the
        // installers are processed. Only the mediator is fetched here; the source pointers stay
        // null.
        Quorlane::ServiceLocator().ProcessInstallers();
        mediator = Quorlane::ServiceLocator().Resolve<AppLovinAdvertisingMediatorImplementor>();
    }

    // The whole start-up: the manager starts the mediator and the sources join and load.
    void Start() {
        AdvertisingConfiguration::Configure();
        AppLovinConfiguration::Configure();
        Quorlane::Initialize();
        // A failed ASSERT leaves Start but not the test that called it, so the test goes on with
        // null pointers unless it checks for a fatal failure.
        ASSERT_TRUE(pump.PumpUntil([] { return Quorlane::IsInitialized(); }, 200));
        // The facade can be bound some frames after the SDK reports itself initialized, hence the
        // second wait.
        ASSERT_TRUE(pump.PumpUntil([] { return Quorlane::ServiceLocator().IsBound<QuorlaneAdvertising>(); }, 10));
        auto& locator = Quorlane::ServiceLocator();
        mediator = locator.Resolve<AppLovinAdvertisingMediatorImplementor>();
        interstitial = locator.Resolve<AppLovinInterstitialSource>();
        rewarded = locator.Resolve<AppLovinRewardedSource>();
        banner = locator.Resolve<AppLovinBannerSource>();
        ASSERT_TRUE(interstitial && rewarded && banner);
        RecordFacade();
    }

    // Every event of a source, as "Event" or "Event(Result)".
    void Record(AdvertisingSourceBase& source) {
        auto& e = source.Events();
        // The inner handler stays in the event after Record returns, so it copies the name and the
        // flag and does not refer to this lambda's arguments.
        const auto add = [this](Event<const AdParams&>& event, std::string name, bool withResult) {
            event.Add([this, name, withResult](const AdParams& p) {
                events.push_back(
                    withResult
                        ? name + "(" +
                              std::string(engine::EnumName(static_cast<AdActionResultType>(p.ActionResultType))) + ")"
                        : name);
                // Added together with the text, so events[i] and params[i] describe the same
                // event. Recording two sources mixes them in one list, in the order raised.
                params.push_back(p);
            });
        };
        add(e.AdRequested, "AdRequested", false);
        add(e.AdRespond, "AdRespond", true);
        add(e.AdTryShow, "AdTryShow", false);
        add(e.AdOpened, "AdOpened", true);
        add(e.AdClosed, "AdClosed", true);
        add(e.AdClick, "AdClick", false);
        add(e.AdFullyWatch, "AdFullyWatch", false);
        add(e.ImpressionDataReceived, "ImpressionDataReceived", false);
        add(e.AdTryDestroy, "AdTryDestroy", false);
        add(e.AdDestroy, "AdDestroy", false);
        add(e.AdDestroyFailed, "AdDestroyFailed", false);
        add(e.AdDataRefreshed, "AdDataRefreshed", false);
    }

    void RecordFacade() {
        // The two ids are kept for TearDown, which needs them to remove the handlers.
        _before = QuorlaneAdvertising::BeforeFullScreenAdOpened().Add([this] { facade.push_back("Before"); });
        _after = QuorlaneAdvertising::AfterFullScreenAdOpened().Add([this] { facade.push_back("After"); });
        QuorlaneAdvertising::OnRewardedVideoAdRewarded().Add([this] { facade.push_back("Rewarded"); });
    }

    // The callback points back to this fixture, so it must not be called after the test has ended.
    AdResultCallback Recorder() {
        return [this](AdActionResultType r) { results.push_back(r); };
    }

    // The load requests of one format, in order ("int-a", "int-b", ...).
    static std::vector<std::string> Loads(MaxAdFormat format) {
        // Entries are read as format name, colon, unit. The search is pinned to position 0, so a
        // match further inside does not count, and the prefix is cut off to leave the unit.
        const std::string prefix = std::string(engine::EnumName(format)) + ":";
        std::vector<std::string> units;
        for (const auto& load : MaxSdk::Record().Loads)
            if (load.rfind(prefix, 0) == 0) units.push_back(load.substr(prefix.size()));
        return units;
    }

    // The format stays "INTER" whatever unit is passed; a test that depends on another format has
    // to change it. The creative follows the unit: "int-a" gives "creative-int-a".
    static MaxAdInfo Info(const std::string& unit, double revenue = 0.02, std::string testName = "test_a") {
        MaxAdInfo info;
        info.AdUnitIdentifier = unit;
        info.AdFormat = "INTER";
        info.NetworkName = "NetworkX";
        info.Placement = "sdk-placement";
        info.CreativeIdentifier = "creative-" + unit;
        info.Revenue = revenue;
        info.WaterfallInfo.Name = "default";
        info.WaterfallInfo.TestName = std::move(testName);
        return info;
    }

    static MaxErrorInfo Error(int code, std::string message) {
        MaxErrorInfo error;
        error.Code = code;
        error.Message = std::move(message);
        return error;
    }
    static MaxErrorInfo NoFill() { return Error(204, "No fill"); }

    // Null until Start has run, except the mediator, which Install sets as well.
    std::shared_ptr<AppLovinAdvertisingMediatorImplementor> mediator;
    std::shared_ptr<AppLovinInterstitialSource> interstitial;
    std::shared_ptr<AppLovinRewardedSource> rewarded;
    std::shared_ptr<AppLovinBannerSource> banner;
    std::vector<std::string> events;
    std::vector<AdParams> params;
    std::vector<std::string> facade;
    std::vector<AdActionResultType> results;

private:
    Event<>::Id _before = 0;
    Event<>::Id _after = 0;
};

}  // namespace sdk::testing
