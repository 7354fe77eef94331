#pragma once
// A started SDK with the advertising module over the desktop stand-in, on a frame pump. The
// stand-in's ads stay on screen until the test ends them, and each test gives it the fill it
// needs (none by default).

#include "sdk/ads/AdvertisingManager.h"
#include "sdk/ads/AdvertisingModule.h"
#include "sdk/ads/QuorlaneAdvertising.h"
#include "sdk/ads/desktop/DesktopMediation.h"

#include "sdk/core/locator/IServiceLocator.h"

#include "tests/sdk/core/SdkFixture.h"

#include <string>
#include <vector>

namespace sdk::testing {

class AdsFixture : public SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        AdvertisingConfiguration::Configure();
        DesktopMediationConfiguration::Configure();
        ads = Quorlane::ServiceLocator().Resolve<DesktopAdNetwork>();
        ads->SetAdSeconds(0.0f);
    }

    void TearDown() override {
        QuorlaneAdvertising::BeforeFullScreenAdOpened().Remove(_before);
        QuorlaneAdvertising::AfterFullScreenAdOpened().Remove(_after);
        SdkFixture::TearDown();
    }

    // Starts the SDK; the fill set before decides what the first loads find.
    void Start() {
        Quorlane::Initialize();
        ASSERT_TRUE(pump.PumpUntil([] { return Quorlane::IsInitialized(); }, 200));
        manager = Quorlane::ServiceLocator().Resolve<IAdvertisingManager>();
        Record();
    }

    void Fill(AdType type, double revenue = 0.01) {
        ads->SetFill(type, true);
        ads->SetRevenue(type, revenue);
    }

    // Every facade event, as "Event(Type)".
    void Record() {
        const auto typed = [this](Event<AdType>& e, std::string name) {
            e.Add([this, name](AdType t) { events.push_back(name + "(" + std::string(engine::EnumName(t)) + ")"); });
        };
        typed(QuorlaneAdvertising::OnAdTryShow(), "TryShow");
        typed(QuorlaneAdvertising::OnAdOpened(), "Opened");
        typed(QuorlaneAdvertising::OnAdShowFailed(), "ShowFailed");
        typed(QuorlaneAdvertising::OnAdClosed(), "Closed");
        // These two keep their subscribers when the facade goes: the fixture removes its own.
        _before = QuorlaneAdvertising::BeforeFullScreenAdOpened().Add([this] { events.push_back("Before"); });
        _after = QuorlaneAdvertising::AfterFullScreenAdOpened().Add([this] { events.push_back("After"); });
        QuorlaneAdvertising::OnRewardedVideoAdRewarded().Add([this] { events.push_back("Rewarded"); });
    }

    AdResultCallback Recorder() {
        return [this](AdActionResultType r) { results.push_back(r); };
    }

    std::shared_ptr<DesktopAdNetwork> ads;
    std::shared_ptr<IAdvertisingManager> manager;
    std::vector<std::string> events;
    std::vector<AdActionResultType> results;

private:
    Event<>::Id _before = 0;
    Event<>::Id _after = 0;
};

}  // namespace sdk::testing
