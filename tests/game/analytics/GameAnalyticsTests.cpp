// The game's own analytics over the real SDK and the AppMetrica provider (our desktop client
// keeps what reaches it): every custom event with its parameters, the once-only flags and
// counters, the frame rate from the fake clock, level and purchase reports through the SDK's
// families, the global parameters, and reports made before the SDK is up.

#include "game/analytics/CustomEventsSender.h"
#include "game/analytics/GameplayAnalytics.h"
#include "game/analytics/MetaplayAnalytics.h"

#include "core/config/FeatureFlagsConfig.h"
#include "core/config/GameplayConfig.h"
#include "core/config/GrassTypesConfig.h"
#include "core/config/IapConfig.h"
#include "core/config/OffersConfig.h"
#include "core/controller/GameController.h"
#include "core/controller/GameEvents.h"
#include "core/profile/GameProfile.h"
#include "core/save/profile_json.h"
#include "engine/core/GameObject.h"
#include "farm/buildings/Buildings.h"
#include "farm/unload/IUnloadBuildingFacade.h"
#include "sdk/analytics/AnalyticsModule.h"
#include "sdk/analytics/GameEventsAnalytics.h"
#include "sdk/analytics/PurchaseAnalytics.h"
#include "sdk/providers/appmetrica/AppMetricaInstaller.h"
#include "sdk/providers/appmetrica/desktop/DesktopAppMetricaClient.h"
#include "services/IapDeliver.h"
#include "services/IapFacade.h"
#include "services/RemoteConfig.h"
#include "tests/sdk/core/SdkFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/FakeBoosterFacade.h"
#include "tests/support/fakes/FakeBoostsManager.h"
#include "tests/support/fakes/FakeGcLevel.h"
#include "tests/support/fakes/FakeGcUpgrade.h"
#include "tests/support/fakes/FakeHeroTrunk.h"
#include "tests/support/fakes/FakeIapStore.h"
#include "tests/support/fakes/FakeIslandProxy.h"
#include "tests/support/fakes/FakeProfileManager.h"
#include "tests/support/fakes/FakeRemoteConfigManager.h"
#include "tests/support/fakes/FakeTrolleyBuilding.h"
#include "tests/support/fakes/FakeUiNavigator.h"
#include "ui/store/IUiPopupOfferScreen.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {
namespace {

using nlohmann::json;

// Stands in for the unload building. The tests fire its start command to play the hero beginning
// an upload. The end of an upload and produced hay share one command, so firing it signals both at
// once.
class FakeUnload final : public IUnloadBuildingFacade {
public:
    engine::rx::Observable<engine::rx::Unit> OnHeroStartUpload() override { return start; }
    engine::rx::Observable<engine::rx::Unit> OnUploadEnd() override { return end; }
    engine::rx::Observable<engine::rx::Unit> OnProducedHay() override { return end; }
    void LoadCrude(int) override {}
    void SetRewardMultiplier(float) override {}
    void ResetRewardMultiplier() override {}
    engine::rx::ReactiveCommand<engine::rx::Unit> start;
    engine::rx::ReactiveCommand<engine::rx::Unit> end;
};

// The test fires the command, and the sender sees it as the controller's observable.
class FakePopupOffer final : public IUiPopupOfferController {
public:
    engine::rx::Observable<EIapProduct> OnOfferShow() const override { return show; }
    engine::rx::ReactiveCommand<EIapProduct> show;
};

struct Sent {
    std::string name;
    json properties;  // null: reported by name alone
};

// The prices are picked for the rounding tests. 0.125 and 0.375 are exact in binary, so they give
// exactly 12.5 and 37.5 cents, the halves where half-to-even differs from other rules: 12 and 38.
// Changing them would change the expected totals.
std::shared_ptr<IapConfig> Table() {
    auto config = std::make_shared<IapConfig>();
    config->Products = {
        {EIapProduct::HCcy_20, {"hc20", 0.125f}},
        {EIapProduct::SCcy_6500, {"sc6500", 4.99f}},
        {EIapProduct::PopupCyberOffer, {"popup", 0.375f}},
    };
    return config;
}

// What the real delivery hands out. The 20 of HCcy_20 is what the purchase test later finds in the
// profile's hard currency.
std::shared_ptr<OffersConfig> Offers() {
    auto offers = std::make_shared<OffersConfig>();
    offers->Offers = {{EIapProduct::HCcy_20, 20, "", false}, {EIapProduct::SCcy_6500, 6500, "", true}};
    offers->OfferPackCcyReward[EIapProduct::PopupCyberOffer] = {5000, 300};
    return offers;
}

// Runs the real senders over fakes and the real SDK, with the desktop client at the far end. A
// test prepares the profile and the fakes, calls Start, fires signals on the fakes and then looks
// at what arrived through Take. State that a saved game would bring has to be set before Start,
// because the sender reads some of it when it is initialized.
class GameAnalytics : public sdk::testing::QuorlaneFixture {
public:
    void SetUp() override {
        QuorlaneFixture::SetUp();
        // These events are static and shared by all tests in the process, so they are cleared on
        // both sides of each test.
        sdk::CommonEvents::Reset();
        sdk::PurchaseEvents::Reset();
        WriteAsset(
            "Analytics", "AnalyticsSettings",
            R"({"_useLegacyEventSystem": false, "_sendRewardEventsToFirebaseAndAppsflyer": {"Ios": false, "Android": false, "Web": false}})");
        // Bound before the provider is configured, so that the provider reports into this client,
        // the one whose events the tests read.
        sdk::Quorlane::ServiceLocator().Bind<sdk::IAppMetricaClient>().FromInstance(client);
        sdk::AnalyticsModuleConfiguration::Configure();
        sdk::AppMetricaAnalyticsConfiguration::Configure();

        // Levels are indexed by their number. The null entry fills index 0, and levels 1 to 3
        // follow.
        profile->Levels.push_back(nullptr);
        for (int i = 1; i <= 3; ++i) profile->Levels.push_back(std::make_shared<LevelProfile>(i == 1));
        profile->Levels[1]->ResetProgress();
        // Only these two upgrades are in the profile. That is why the upgrade building's lowest
        // price ignores the cheaper wheel price in the table of cases.
        profile->Upgrades[EUpgrade::SawCount] = std::make_shared<engine::rx::ReactiveProperty<int>>(1);
        profile->Upgrades[EUpgrade::TrunkSize] = std::make_shared<engine::rx::ReactiveProperty<int>>(1);
        profile->Offer->CyberOfferProduct = std::make_shared<engine::rx::ReactiveProperty<bool>>(false);
    }
    void TearDown() override {
        // The sender holds plain pointers to the two components, so it goes before the object that
        // owns them.
        sender.reset();
        if (_object) _object->Destroy();
        // Destroying takes effect with the next frame, so one is pumped before the static events
        // and the SDK are reset.
        pump.Pump(1);
        sdk::CommonEvents::Reset();
        sdk::PurchaseEvents::Reset();
        QuorlaneFixture::TearDown();
    }

    // An ASSERT in a helper leaves only the helper, so a test goes on after a failed start, with
    // the failure recorded.
    void StartSdk() {
        sdk::Quorlane::Initialize();
        ASSERT_TRUE(pump.PumpUntil([] { return sdk::Quorlane::IsInitialized(); }, 200));
    }
    // The main scene's components and the platform's sender over the fakes.
    void MakeAnalytics() {
        _object = &pump.TestScene().CreateGameObject("Analytics");
        gameplay = &_object->AddComponent<GameplayAnalytics>();
        metaplay = &_object->AddComponent<MetaplayAnalytics>();
        GameplayAnalytics::Deps g;
        g.profile = profile;
        g.profiles = profiles;
        g.iapConfig = config;
        g.iap = facade;
        // The empty deleter lets the fixture's own member be passed as a shared pointer without
        // the component ever deleting it.
        g.appEvents = std::shared_ptr<engine::AppEvents>(&appEvents, [](engine::AppEvents*) {});
        gameplay->Setup(std::move(g));
    }
    // MakeAnalytics has to come first, or the sender would be given null component pointers.
    // Calling this again plays a new run over the same profile, fakes and SDK.
    void MakeSender() {
        CustomEventsSender::Deps d;
        d.profile = profile;
        d.profiles = profiles;
        d.gameplay = gameplay;
        d.metaplay = metaplay;
        d.level = level;
        d.upgrades = upgrades;
        d.island = island;
        d.unload = unload;
        d.buildings = buildings;
        d.navigator = navigator;
        d.hero = hero;
        d.boosts = boosts;
        d.boosterSpawner = spawner;
        d.remote = remote;
        d.features = features;
        d.grassTypes = grassTypes;
        d.popupOffer = popup;
        d.gameEvents = gameEvents;
        sender = std::make_unique<CustomEventsSender>(std::move(d));
        sender->Initialize();
    }
    // The SDK comes up first so that the components find their provider. What it sent while
    // starting is marked as seen, so the first Take holds only what the test caused.
    void Start() {
        StartSdk();
        MakeAnalytics();
        MakeSender();
        client->Events();
        _seen = client->Events().size();
    }

    // What reached AppMetrica since the last look, without the SDK's own start-up events.
    std::vector<Sent> Take() {
        std::vector<Sent> out;
        const auto& events = client->Events();
        // Starts after the last event already taken, so each event is handed out once and a second
        // call with nothing in between gives an empty list.
        for (std::size_t i = _seen; i < events.size(); ++i) {
            json properties = events[i].json ? json::parse(*events[i].json) : json();
            if (properties.is_object()) {
                // The global parameters of every AppMetrica event: checked on their own.
                for (const char* key : {"paid_total", "player_level", "player_stage"}) properties.erase(key);
                // An event that carried only the global parameters is left with an empty object,
                // which is turned into null. It then equals an event reported by name alone, which
                // is how the expected lists write it.
                if (properties.empty()) properties = json();
            }
            out.push_back({events[i].name, properties});
        }
        _seen = events.size();
        return out;
    }
    // Uses up the events just as Take does: a Take afterwards no longer returns them, so a test
    // that needs parameters too has to call Take and collect the names itself.
    std::vector<std::string> TakeNames() {
        std::vector<std::string> names;
        for (const auto& e : Take()) names.push_back(e.name);
        return names;
    }
    // Looks backwards for the newest event with parameters and leaves the reading position alone.
    // The globals are those at the time of that event, so tests send a "probe" first to get the
    // present values. Null when no event had parameters.
    json LastGlobals() const {
        const auto& events = client->Events();
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->json) return json::parse(*it->json);
        return json();
    }

    std::shared_ptr<sdk::DesktopAppMetricaClient> client = std::make_shared<sdk::DesktopAppMetricaClient>();
    // The members below are built from one another in the order of declaration: the profile, its
    // manager, the controller, the delivery and the purchase facade. Moving one above something it
    // uses would hand it an empty pointer.
    std::shared_ptr<GameProfile> profile = std::make_shared<GameProfile>();
    std::shared_ptr<testing::FakeProfileManager> profiles = std::make_shared<testing::FakeProfileManager>(profile);
    std::shared_ptr<IapConfig> config = Table();
    std::shared_ptr<testing::FakeIapStore> store = std::make_shared<testing::FakeIapStore>();
    std::shared_ptr<GameController> controller =
        std::make_shared<GameController>(profiles, std::make_shared<GameplayConfig>());
    // Shares the price table with the facade and the profile manager with the rest of the fixture,
    // so a purchase ends up in the profile that the test reads.
    std::shared_ptr<IapDeliver> deliver = std::make_shared<IapDeliver>(config, Offers(), controller, profiles);
    std::shared_ptr<IapFacade> facade =
        std::make_shared<IapFacade>(IapFacade::Parts{config, store, deliver, std::make_shared<const RemoteConfig>()});

    std::shared_ptr<testing::FakeGcLevel> level = std::make_shared<testing::FakeGcLevel>();
    std::shared_ptr<testing::FakeGcUpgrade> upgrades = std::make_shared<testing::FakeGcUpgrade>();
    std::shared_ptr<testing::FakeIslandProxy> island = std::make_shared<testing::FakeIslandProxy>();
    std::shared_ptr<FakeUnload> unload = std::make_shared<FakeUnload>();
    std::shared_ptr<Buildings> buildings = std::make_shared<Buildings>(std::shared_ptr<IGcLevel>(level));
    std::shared_ptr<testing::FakeUiNavigator> navigator = std::make_shared<testing::FakeUiNavigator>();
    std::shared_ptr<testing::FakeHeroTrunk> hero = std::make_shared<testing::FakeHeroTrunk>();
    std::shared_ptr<testing::FakeBoostsManager> boosts = std::make_shared<testing::FakeBoostsManager>();
    std::shared_ptr<testing::FakeBoosterSpawner> spawner = std::make_shared<testing::FakeBoosterSpawner>();
    // Plain members. A test that needs one passes its address to the spawner or the island, and
    // the others leave that pointer as the fake has it.
    testing::FakeBoosterFacade booster;
    testing::FakeTrolleyBuilding trolley;
    std::shared_ptr<testing::FakeRemoteConfigManager> remote = std::make_shared<testing::FakeRemoteConfigManager>();
    std::shared_ptr<FeatureFlagsConfig> features = std::make_shared<FeatureFlagsConfig>();
    std::shared_ptr<GrassTypesConfig> grassTypes = std::make_shared<GrassTypesConfig>();
    std::shared_ptr<FakePopupOffer> popup = std::make_shared<FakePopupOffer>();
    std::shared_ptr<GameEvents> gameEvents = std::make_shared<GameEvents>();

    // Not owned: both components belong to the game object that TearDown destroys.
    GameplayAnalytics* gameplay = nullptr;
    MetaplayAnalytics* metaplay = nullptr;
    std::unique_ptr<CustomEventsSender> sender;

private:
    engine::GameObject* _object = nullptr;
    std::size_t _seen = 0;
};

// --- every custom event, its parameters and when it is due ---------------------------------------

struct EventCase {
    // May contain spaces, since CaseName turns it into a valid test name.
    const char* name;
    // Runs after Start and a few frames, so changes made to the profile here happen in a running
    // game and may send events themselves.
    std::function<void(GameAnalytics&)> act;
    std::vector<Sent> sent;
};

// Frames of 1/60 s: "fps" is 60.
const EventCase eventCases[] = {
    {"first mow", [](GameAnalytics& t) { t.island->Erase(EGrass::Green); }, {{"player_first_mow", nullptr}}},
    {"first yellow grass",
     [](GameAnalytics& t) { t.island->Erase(EGrass::Yellow); },
     {{"player_first_mow", nullptr}, {"player_first_mow_yellow_grass", nullptr}}},
    {"unload on level 1",
     [](GameAnalytics& t) {
         // 0.125 is 12.5 percent, and half to even gives the expected 12.
         t.level->currentProgress = 0.125f;
         t.unload->start.Execute(engine::rx::Unit{});
     },
     {{"player_use_unload_building", {{"level_number", 1}, {"use_number", 1}, {"percent", 12}, {"fps", 60}}}}},
    {"unload on level 2",
     [](GameAnalytics& t) {
         // The unload report belongs to level 1, so the same upload on level 2 is expected to send
         // nothing.
         t.profile->LevelNumber.SetValue(2);
         t.unload->start.Execute(engine::rx::Unit{});
     },
     {}},
    {"upgrade building on level 1",
     [](GameAnalytics& t) {
         t.profile->SoftCurrency.SetValue(250);
         // The lowest price is taken over the upgrades the profile holds, SawCount at 120 and
         // TrunkSize at 80. The 5 for WheelCount is left out because the profile has no such
         // upgrade, so 80 is expected.
         t.upgrades->nextPrices = {{EUpgrade::SawCount, 120}, {EUpgrade::TrunkSize, 80}, {EUpgrade::WheelCount, 5}};
         t.buildings->Active.SetValue(EBuilding::Upgrade);
     },
     {{"first_open_upgrade", nullptr},
      {"player_use_upgrade_building",
       {{"money", 250}, {"min_upgrade_price", 80}, {"use_number", 0}, {"level_number", 1}, {"fps", 60}}}}},
    {"upgrade building without upgrades",
     [](GameAnalytics& t) {
         // With no upgrades there is no lowest price to report, so the visit sends its first-time
         // event and nothing more.
         t.profile->Upgrades.clear();
         t.buildings->Active.SetValue(EBuilding::Upgrade);
     },
     {{"first_open_upgrade", nullptr}}},
    {"map building",
     [](GameAnalytics& t) { t.buildings->Active.SetValue(EBuilding::Map); },
     {{"first_open_map", nullptr}}},
    {"first buy upgrade bought with money",
     [](GameAnalytics& t) {
         t.upgrades->lastBuyType = EUpgradeBuyType::Currency;
         t.upgrades->bought.OnNext({3, EUpgrade::TrunkSize});
     },
     {{"first_buy_upgrade", nullptr},
      {"buy_upgrade",
       {{"upgrade_level", 3},
        {"status", "money_success"},
        {"upgrade_type", "TrunkSize"},
        {"level_number", 1},
        {"fps", 60}}}}},
    {"upgrade won by an ad",
     [](GameAnalytics& t) {
         // Set beforehand so that the first-purchase event does not show up in the list; the
         // following upgrade cases do the same.
         t.profile->Analitics->IsBoughtFirstUpgrade = true;
         t.upgrades->lastBuyType = EUpgradeBuyType::Reward;
         t.upgrades->bought.OnNext({2, EUpgrade::SawCount});
     },
     {{"buy_upgrade",
       {{"upgrade_level", 2},
        {"status", "reward_success"},
        {"upgrade_type", "SawCount"},
        {"level_number", 1},
        {"fps", 60}}}}},
    {"upgrade neither bought nor won",
     [](GameAnalytics& t) {
         t.profile->Analitics->IsBoughtFirstUpgrade = true;
         // The kind of purchase is left at the fake's own value, which is neither money nor
         // reward, and the status comes out empty.
         t.upgrades->bought.OnNext({2, EUpgrade::WheelCount});
     },
     {{"buy_upgrade",
       {{"upgrade_level", 2}, {"status", ""}, {"upgrade_type", "WheelCount"}, {"level_number", 1}, {"fps", 60}}}}},
    {"first cycle complete",
     [](GameAnalytics& t) {
         t.profile->Analitics->IsBoughtFirstUpgrade = true;
         // The completion event needs this flag and an upgrade that counts for the cycle:
         // RotationSpeed does, while the trunk case further down sends none with the same flag.
         t.upgrades->driverMaxInCycle = true;
         t.upgrades->bought.OnNext({5, EUpgrade::RotationSpeed});
     },
     {{"buy_upgrade",
       {{"upgrade_level", 5}, {"status", ""}, {"upgrade_type", "RotationSpeed"}, {"level_number", 1}, {"fps", 60}}},
      {"upgrade_cycle_first_complete", nullptr}}},
    {"second cycle complete",
     [](GameAnalytics& t) {
         t.profile->Analitics->IsBoughtFirstUpgrade = true;
         // Moving the cycle from 0 to 1 reports the second cycle as opened straight away, ahead of
         // the purchase. The purchase that follows then completes the second cycle, not the first.
         t.profile->UpgradeCycle.SetValue(1);
         t.upgrades->driverMaxInCycle = true;
         t.upgrades->bought.OnNext({5, EUpgrade::ProngsCount});
     },
     {{"upgrade_cycle_opened_second", nullptr},
      {"buy_upgrade",
       {{"upgrade_level", 5}, {"status", ""}, {"upgrade_type", "ProngsCount"}, {"level_number", 1}, {"fps", 60}}},
      {"upgrade_cycle_second_complete", nullptr}}},
    {"cycle of a trunk upgrade",
     [](GameAnalytics& t) {
         t.profile->Analitics->IsBoughtFirstUpgrade = true;
         t.upgrades->driverMaxInCycle = true;
         t.upgrades->bought.OnNext({5, EUpgrade::TrunkSize});
     },
     {{"buy_upgrade",
       {{"upgrade_level", 5}, {"status", ""}, {"upgrade_type", "TrunkSize"}, {"level_number", 1}, {"fps", 60}}}}},
    {"first chicken",
     [](GameAnalytics& t) {
         t.profile->Analitics->IsBoughtFirstUpgrade = true;
         t.upgrades->bought.OnNext({1, EUpgrade::HenhouseChickenAmount});
     },
     {{"buy_upgrade",
       {{"upgrade_level", 1},
        {"status", ""},
        {"upgrade_type", "HenhouseChickenAmount"},
        {"level_number", 1},
        {"fps", 60}}},
      {"first_chicken_upgrade", nullptr}}},
    {"first cow",
     [](GameAnalytics& t) {
         t.profile->Analitics->IsBoughtFirstUpgrade = true;
         t.upgrades->bought.OnNext({1, EUpgrade::BarnCowAmount});
     },
     {{"buy_upgrade",
       {{"upgrade_level", 1}, {"status", ""}, {"upgrade_type", "BarnCowAmount"}, {"level_number", 1}, {"fps", 60}}},
      {"first_cow_upgrade", nullptr}}},
    {"first travel", [](GameAnalytics& t) { t.level->travel.Execute(2); }, {{"first_map_travel", nullptr}}},
    {"trolley screen",
     [](GameAnalytics& t) { t.navigator->screen.SetValue(EScreen::Trolley); },
     {{"trolley_open_buy_menu", nullptr}}},
    {"trolley bought",
     [](GameAnalytics& t) {
         // The trolley is put on the island before loading completes, as the sender takes it up at
         // that signal.
         t.island->trolley = &t.trolley;
         t.level->loadingComplete.Execute(engine::rx::Unit{});
         // Throws away what the loading itself reported, so the list holds just the trolley's
         // events.
         t.Take();
         t.trolley.bought.Execute(false);
         t.trolley.loaded.Execute(engine::rx::Unit{});
         t.trolley.reset.Execute(engine::rx::Unit{});
     },
     {{"trolley_buy", nullptr}, {"trolley_load_complete", nullptr}, {"trolley_unload_complete", nullptr}}},
    {"trolley got free twice",
     [](GameAnalytics& t) {
         t.island->trolley = &t.trolley;
         t.level->loadingComplete.Execute(engine::rx::Unit{});
         t.Take();
         t.trolley.bought.Execute(true);
         // The value true stands for a trolley got free. The second one repeats the signal and
         // must not repeat the event.
         t.trolley.bought.Execute(true);
     },
     {{"trolley_get_free", nullptr}}},
    {"offer shown",
     [](GameAnalytics& t) { t.popup->show.Execute(EIapProduct::PopupCyberOffer); },
     {{"offer_shown", nullptr}}},
    {"offer purchased",
     [](GameAnalytics& t) { t.profile->Offer->CyberOfferProduct->SetValue(true); },
     {{"offer_purchased", nullptr}}},
    {"first goods sold",
     [](GameAnalytics& t) { t.gameEvents->OnMarketGoodsSold.Execute(EGoods::Egg); },
     {{"first_goods_sold", nullptr}}},
    {"50th and 51st sale",
     [](GameAnalytics& t) {
         // The counter goes from 49 to 50, which is reported, and then to 51, which is not.
         // Starting above zero also keeps the first-sale event out.
         t.profile->Analitics->GoodsSoldCounter = 49;
         t.gameEvents->OnMarketGoodsSold.Execute(EGoods::Milk);
         t.gameEvents->OnMarketGoodsSold.Execute(EGoods::Milk);
     },
     {{"player_sold_goods", {{"sales_number", 50}}}}},
    {"20th sale",
     [](GameAnalytics& t) {
         // The two sales count 19 and 20, and just the second is reported, with the number
         // reached.
         t.profile->Analitics->GoodsSoldCounter = 18;
         t.gameEvents->OnMarketGoodsSold.Execute(EGoods::Egg);
         t.gameEvents->OnMarketGoodsSold.Execute(EGoods::Egg);
     },
     {{"player_sold_goods", {{"sales_number", 20}}}}},
    {"grass too hard while struggling",
     [](GameAnalytics& t) {
         t.profile->Analitics->IsMowed = true;
         // Lowers the limit so that five mown pieces pass it. Although the later pieces are past
         // it too, the event is expected once.
         t.grassTypes->EraseCountToDebuff = 2;
         t.hero->isStruggle.SetValue(true);
         for (int i = 0; i < 5; ++i) t.island->Erase(EGrass::Green);
     },
     {{"first_grass_too_hard", {{"level_number", 1}}}}},
    {"grass not too hard",
     [](GameAnalytics& t) {
         t.profile->Analitics->IsMowed = true;
         t.grassTypes->EraseCountToDebuff = 2;
         // The same steps as in the case before, except that the limit is already passed before
         // the struggle begins. That order must send nothing, not even for the five pieces mown
         // afterwards.
         for (int i = 0; i < 5; ++i) t.island->Erase(EGrass::Green);
         t.hero->isStruggle.SetValue(true);
         for (int i = 0; i < 5; ++i) t.island->Erase(EGrass::Green);
     },
     {}},
};

class GameAnalyticsEvents : public GameAnalytics, public ::testing::WithParamInterface<EventCase> {};

TEST_P(GameAnalyticsEvents, AreSentWithTheirParametersWhenDue) {
    Start();
    // Gives the frame rate some samples of 1/60 s. Without any, it would be reported as 0 and not
    // as the 60 the cases expect.
    pump.Pump(5);
    GetParam().act(*this);
    std::vector<Sent> sent = Take();
    // The SDK's level reports that loading and travel bring are tested on their own.
    std::vector<std::string> names;
    std::vector<json> properties;
    for (const auto& e : sent) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        if (e.name.rfind("game_", 0) == 0) continue;
        names.push_back(e.name);
        properties.push_back(e.properties);
    }
    std::vector<std::string> expectedNames;
    std::vector<json> expectedProperties;
    for (const auto& e : GetParam().sent) {
        expectedNames.push_back(e.name);
        expectedProperties.push_back(e.properties);
    }
    // Names are compared apart from parameters, so a failure shows at once whether the wrong
    // events were sent or the right ones with wrong values. Order counts in both.
    EXPECT_EQ(names, expectedNames);
    EXPECT_EQ(properties, expectedProperties);
}

INSTANTIATE_TEST_SUITE_P(Custom, GameAnalyticsEvents, ::testing::ValuesIn(eventCases),
                         [](const auto& info) { return engine::testing::CaseName(info.param.name); });

// --- once-only flags and counters ---------------------------------------------------------------

TEST_F(GameAnalytics, ASavedFlagKeepsItsEventFromEverBeingSentAgain) {
    // Set before Start, as if read from a save.
    profile->Analitics->IsMowed = true;
    profile->Analitics->IsFirstOpenMap = true;
    Start();
    island->Erase(EGrass::Green);
    buildings->Active.SetValue(EBuilding::Map);
    EXPECT_TRUE(Take().empty());
}

TEST_F(GameAnalytics, FlagsAreSetAndSavedOnceAndTheirEventsSentOnce) {
    Start();
    const int savesBefore = profiles->throttled;
    island->Erase(EGrass::Green);
    island->Erase(EGrass::Green);
    buildings->Active.SetValue(EBuilding::Upgrade);
    // Leaving the building first makes the next visit a real change of value, so the test covers a
    // true second visit and not just a repeated assignment.
    buildings->Active.SetValue(EBuilding::None);
    buildings->Active.SetValue(EBuilding::Upgrade);
    buildings->Active.SetValue(EBuilding::Map);
    buildings->Active.SetValue(EBuilding::Map);
    EXPECT_TRUE(profile->Analitics->IsMowed);
    EXPECT_TRUE(profile->Analitics->IsFirstOpenUpgrade);
    EXPECT_TRUE(profile->Analitics->IsFirstOpenMap);
    const std::vector<std::string> names = TakeNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "player_first_mow"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "first_open_upgrade"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "first_open_map"), 1);
    // One save for each of the three flags set; the repeated actions add none. The saves are the
    // throttled kind, and none is forced.
    EXPECT_EQ(profiles->throttled - savesBefore, 3);
    EXPECT_EQ(profiles->forced, 0);
}

TEST_F(GameAnalytics, FlagsAndCountersOfARunAreStoredAndKeepTheirEventsFromTheNextRun) {
    Start();
    // Mowing yellow grass first sets two flags, that of the first mow and that of the first yellow
    // mow.
    island->Erase(EGrass::Yellow);
    buildings->Active.SetValue(EBuilding::Map);
    level->travel.Execute(2);
    upgrades->bought.OnNext({2, EUpgrade::SawCount});
    gameEvents->OnMarketGoodsSold.Execute(EGoods::Egg);
    Take();
    // What the profile saver writes and the next run reads.
    profile->Analitics = profile_json::ReadAnalytics(profile_json::WriteAnalytics(*profile->Analitics));
    const AnaliticsProfile& a = *profile->Analitics;
    EXPECT_TRUE(a.IsMowed && a.IsMowedYellowGrass && a.IsFirstOpenMap && a.IsFirstTravel && a.IsBoughtFirstUpgrade);
    EXPECT_EQ(a.UseUpgradeCounter, 1);
    EXPECT_EQ(a.GoodsSoldCounter, 1);
    // Dropping the old sender and making another over the profile just read back plays the next
    // run. The SDK and the components stay as they are.
    sender.reset();
    MakeSender();
    island->Erase(EGrass::Yellow);
    // The building is still the map from the run before. Going through None makes the visit a
    // change again, so the saved flag, not the unchanged value, is what holds the event back.
    buildings->Active.SetValue(EBuilding::None);
    buildings->Active.SetValue(EBuilding::Map);
    level->travel.Execute(3);
    gameEvents->OnMarketGoodsSold.Execute(EGoods::Egg);
    // Travel brings the SDK's own level reports, and those are the only ones allowed here.
    for (const std::string& name : TakeNames()) EXPECT_TRUE(name.rfind("game_", 0) == 0) << name << " was sent again";
}

TEST_F(GameAnalytics, AnOldSaveWithoutTheAnalyticsFieldsReadsTheDefaults) {
    // An empty object is the extreme case of an old save: every field is missing and must fall
    // back to its default rather than fail the read.
    const auto a = profile_json::ReadAnalytics("{}");
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->IsMowed);
    EXPECT_EQ(a->UseUnloadCounter, 0);
    EXPECT_EQ(a->StartedLevelNumber, 0);
    EXPECT_EQ(a->PaidTotalCents, 0);
    EXPECT_FLOAT_EQ(a->LevelTimeSeconds, 0.0f);
}

TEST_F(GameAnalytics, APackOwnedAtStartIsNeverReportedPurchased) {
    // Owned before the sender starts. Taking the pack away and giving it back later still must not
    // count as a purchase.
    profile->Offer->CyberOfferProduct->SetValue(true);
    Start();
    profile->Offer->CyberOfferProduct->SetValue(false);
    profile->Offer->CyberOfferProduct->SetValue(true);
    EXPECT_TRUE(Take().empty());
}

TEST_F(GameAnalytics, ADisposedSenderSendsNothing) {
    Start();
    sender->Dispose();
    island->Erase(EGrass::Yellow);
    upgrades->bought.OnNext({2, EUpgrade::SawCount});
    gameEvents->OnMarketGoodsSold.Execute(EGoods::Egg);
    level->loadingComplete.Execute(engine::rx::Unit{});
    EXPECT_TRUE(Take().empty());
    // The flag shows that the handlers no longer run at all. Had the events merely been dropped,
    // the flag would be set and the event lost for good.
    EXPECT_FALSE(profile->Analitics->IsMowed);
}

TEST_F(GameAnalytics, TheUseCountersAreKeptInTheProfileAndSaved) {
    profile->Analitics->UseUnloadCounter = 4;
    Start();
    unload->start.Execute(engine::rx::Unit{});
    upgrades->bought.OnNext({2, EUpgrade::SawCount});
    upgrades->bought.OnNext({3, EUpgrade::SawCount});
    EXPECT_EQ(profile->Analitics->UseUnloadCounter, 5);
    // Each bought upgrade counts one, whatever its kind.
    EXPECT_EQ(profile->Analitics->UseUpgradeCounter, 2);
    const std::vector<Sent> sent = Take();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front().properties["use_number"], 5);
    buildings->Active.SetValue(EBuilding::Upgrade);
    const std::vector<Sent> upgrade = Take();
    ASSERT_EQ(upgrade.size(), 2u);
    // The first visit sends the first-time event at index 0 and the use report at index 1. Its use
    // number is the count of upgrades bought, 2, not the number of visits.
    EXPECT_EQ(upgrade[1].properties["use_number"], 2);
}

TEST_F(GameAnalytics, MowingPercentOnLevelOneSendsOneStepPerChange) {
    Start();
    pump.Pump(2);
    // Each change moves the report at most one step of 5 percent, and only when progress has
    // reached that step. The first 0.12 sends 5 and the second sends 10; 0.13 is short of 15 and
    // sends nothing; 0.2 sends 15, although 20 is reached as well.
    level->progressChange.Execute(0.12f);
    level->progressChange.Execute(0.12f);
    level->progressChange.Execute(0.13f);
    level->progressChange.Execute(0.2f);
    const std::vector<Sent> sent = Take();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].name, "grass_mow_pctg");
    EXPECT_EQ(sent[0].properties, (json{{"percent", 5}, {"fps", 60}}));
    EXPECT_EQ(sent[1].properties["percent"], 10);
    EXPECT_EQ(sent[2].properties["percent"], 15);
    profile->LevelNumber.SetValue(2);
    level->progressChange.Execute(0.9f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(GameAnalytics, BoostEventsAreWiredOnceTheRemoteModeAllowsThem) {
    // Boost events need both this local switch and a remote mode that is not disabled.
    features->WithBoosterSystem = true;
    remote->config->BoosteSystemMode = EBoostMode::FromSecondLevel;
    spawner->booster = &booster;
    booster.type = EBoost::GatherArea;
    Start();
    // The remote mode is not to be relied on until this state arrives, so the boost signals below
    // are fired after it.
    remote->ready.SetValue(ERemoteConfigState::Received);
    booster.Enter();
    booster.take.Execute(EBoost::GatherArea);
    boosts->apply.Execute(EBoost::BladeSize);
    boosts->cansel.Execute(EBoost::BladeSize);
    const std::vector<Sent> sent = Take();
    std::vector<std::string> names;
    for (const auto& e : sent) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"player_booster_interact", "player_booster_take", "boost_applied",
                                               "boost_canceled"}));
    EXPECT_EQ(sent[0].properties, (json{{"boost_type", "GatherArea"}}));
    EXPECT_EQ(sent[2].properties, (json{{"boost_type", "BladeSize"}}));
}

TEST_F(GameAnalytics, BoostEventsStayOffWhileTheRemoteModeIsDisabled) {
    features->WithBoosterSystem = true;
    remote->config->BoosteSystemMode = EBoostMode::Disabled;
    Start();
    // The configuration arrives here too, so what keeps the event back is the mode and not a
    // missing answer.
    remote->ready.SetValue(ERemoteConfigState::Received);
    boosts->apply.Execute(EBoost::BladeSize);
    EXPECT_TRUE(Take().empty());
}

// --- the frame rate -----------------------------------------------------------------------------

struct FpsCase {
    const char* name;
    double slowFrame;  // one frame of this many seconds among frames of 1/60 s
    int fps;
};

class GameAnalyticsFps : public GameAnalytics, public ::testing::WithParamInterface<FpsCase> {};

TEST_P(GameAnalyticsFps, IsTheWorstOfTheLastFramesRoundedHalfToEven) {
    Start();
    // The slow frame sits between ordinary ones, so neither the newest nor the oldest sample gives
    // the expected answer. The slowest frame has to be found: 2/81 s is 40.5 frames a second and
    // rounds to 40, and 2/83 s is 41.5 and rounds to 42.
    pump.Pump(10, 1.0 / 60.0);
    pump.Pump(1, GetParam().slowFrame);
    pump.Pump(10, 1.0 / 60.0);
    EXPECT_EQ(gameplay->Fps(), static_cast<float>(GetParam().fps));
    // Reaches the first step of the mowing report, which is used here because it carries the frame
    // rate.
    level->progressChange.Execute(0.05f);
    const std::vector<Sent> sent = Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].properties["fps"], GetParam().fps);
}

INSTANTIATE_TEST_SUITE_P(Frames, GameAnalyticsFps,
                         ::testing::Values(FpsCase{"twenty", 1.0 / 20.0, 20}, FpsCase{"half down", 2.0 / 81.0, 40},
                                           FpsCase{"half up", 2.0 / 83.0, 42}, FpsCase{"none slower", 1.0 / 60.0, 60}),
                         [](const auto& info) { return engine::testing::CaseName(info.param.name); });

TEST_F(GameAnalytics, NewFramesOverwriteTheOldestInRingOrder) {
    // The SDK is not started and no frame is pumped, so the samples added by hand are the only
    // ones.
    MakeAnalytics();
    GameplayAnalytics& g = *gameplay;
    EXPECT_EQ(g.Fps(), 0.0f);  // no frame yet
    g.AddFrameSample(1.0f / 60.0f);
    g.AddFrameSample(1.0f / 10.0f);  // the second sample is the slow one
    // Fills the ring: 2 + 298 = 300 samples. The next one replaces the first sample and leaves the
    // slow one in place, and the one after replaces the slow one.
    for (int i = 0; i < 298; ++i) g.AddFrameSample(1.0f / 60.0f);
    EXPECT_EQ(g.Fps(), 10.0f);
    g.AddFrameSample(1.0f / 60.0f);  // overwrites the first
    EXPECT_EQ(g.Fps(), 10.0f);
    g.AddFrameSample(1.0f / 60.0f);  // overwrites the slow one
    EXPECT_EQ(g.Fps(), 60.0f);
}

TEST_F(GameAnalytics, TheLiveComponentsAreTheStaticInstancesUntilDestroyed) {
    engine::GameObject& object = pump.TestScene().CreateGameObject("Main scene analytics");
    auto& g = object.AddComponent<GameplayAnalytics>();
    auto& m = object.AddComponent<MetaplayAnalytics>();
    EXPECT_EQ(GameplayAnalytics::Instance(), &g);
    EXPECT_EQ(MetaplayAnalytics::Instance(), &m);
    object.Destroy();
    // The instances are cleared once the destruction is carried out in a frame, not by the call
    // itself.
    pump.Pump(1);
    EXPECT_EQ(GameplayAnalytics::Instance(), nullptr);
    EXPECT_EQ(MetaplayAnalytics::Instance(), nullptr);
}

TEST_F(GameAnalytics, ASlowFrameIsForgottenAfterThreeHundredFrames) {
    Start();
    pump.Pump(1, 1.0 / 10.0);
    // The slow frame and these 299 fill the 300 places, so it still decides the result. One more
    // frame pushes it out.
    pump.Pump(299, 1.0 / 60.0);
    EXPECT_EQ(gameplay->Fps(), 10.0f);
    pump.Pump(1, 1.0 / 60.0);
    EXPECT_EQ(gameplay->Fps(), 60.0f);
}

// --- levels -------------------------------------------------------------------------------------

TEST_F(GameAnalytics, ALevelStartsIsLeftWithItsTimeAndProgressAndStartsAgain) {
    Start();
    level->loadingComplete.Execute(engine::rx::Unit{});
    EXPECT_EQ(profile->Analitics->StartedLevelNumber, 1);
    EXPECT_TRUE(gameplay->IsLevelTimerActive());
    pump.PumpSeconds(10.0, 0.5);
    // 0.375 is 37.5 percent, and half to even gives 38.
    profile->Levels[1]->Progress->SetValue(0.375f);
    level->travel.Execute(2);
    const std::vector<Sent> sent = Take();
    // A lower bound, because the travel also sends the first-travel event after the two level
    // reports.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0].name, "game_start_level");
    EXPECT_EQ(sent[0].properties["level_id"], "world_1_level_1");
    EXPECT_EQ(sent[1].name, "game_leave_level");
    EXPECT_EQ(sent[1].properties["time"], 10);
    EXPECT_EQ(sent[1].properties["progress"], 38);
    // Zero stands for no level in progress, so the next load starts a level instead of continuing
    // one.
    EXPECT_EQ(profile->Analitics->StartedLevelNumber, 0);
    EXPECT_FALSE(gameplay->IsLevelTimerActive());
}

TEST_F(GameAnalytics, ALevelWithAStarIsCompletedWithItsTimeOnly) {
    Start();
    level->loadingComplete.Execute(engine::rx::Unit{});
    pump.PumpSeconds(4.5, 0.5);
    // The star is what turns leaving into completing: the same travel without one reports the
    // level as left, with its progress.
    profile->Levels[1]->Stars.SetValue(1);
    level->travel.Execute(2);
    const std::vector<Sent> sent = Take();
    // Looked up by name because the travel sends more than this one report.
    const auto complete =
        std::find_if(sent.begin(), sent.end(), [](const Sent& e) { return e.name == "game_complete_level"; });
    ASSERT_NE(complete, sent.end());
    EXPECT_EQ(complete->properties["time"], 4);  // 4.5 rounds half to even
    EXPECT_FALSE(complete->properties.contains("progress"));
    EXPECT_EQ(profile->Analitics->StartedLevelNumber, 0);
    EXPECT_FLOAT_EQ(profile->Analitics->LevelTimeSeconds, 0.0f);
    EXPECT_FALSE(gameplay->IsLevelTimerActive());
}

TEST_F(GameAnalytics, ARestartOnTheSameLevelContinuesWithTheSavedTimeAndProgress) {
    // This number, equal to the level being loaded, makes the load a continuation instead of a
    // start.
    profile->Analitics->StartedLevelNumber = 1;
    profile->Analitics->LevelTimeSeconds = 30.0f;
    profile->Levels[1]->Progress->SetValue(0.125f);
    Start();
    level->loadingComplete.Execute(engine::rx::Unit{});
    const std::vector<Sent> sent = Take();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].name, "game_continue_level");
    EXPECT_EQ(sent[0].properties["progress"], 12);
    EXPECT_EQ(client->Flushes() > 0, true);
    pump.PumpSeconds(5.0, 0.5);
    level->travel.Execute(2);
    const std::vector<Sent> end = Take();
    ASSERT_FALSE(end.empty());
    // The 30 saved seconds and the 5 played now give 35. Taking the time of this run alone would
    // give 5.
    EXPECT_EQ(end[0].properties["time"], 35);
}

TEST_F(GameAnalytics, TimeInTheBackgroundIsNotCountedAndThePauseSavesAtOnce) {
    Start();
    level->loadingComplete.Execute(engine::rx::Unit{});
    pump.PumpSeconds(3.0, 0.5);
    appEvents.SetPaused(true);
    // Going to the background saves at once, since the process may be ended there without a
    // further chance.
    EXPECT_EQ(profiles->forced, 1);
    EXPECT_FLOAT_EQ(profile->Analitics->LevelTimeSeconds, 3.0f);
    pump.PumpSeconds(20.0, 0.5);
    appEvents.SetPaused(false);
    pump.PumpSeconds(2.0, 0.5);
    level->travel.Execute(2);
    const std::vector<Sent> sent = Take();
    ASSERT_GE(sent.size(), 2u);
    // 3 seconds before the pause and 2 after it make 5; counting the 20 in between would give 25.
    // Index 1 is the leave report, after the level start.
    EXPECT_EQ(sent[1].properties["time"], 5);
}

// --- purchases over the real delivery -----------------------------------------------------------

TEST_F(GameAnalytics, APurchaseThatIsDeliveredIsReportedStartedAndSucceededAndPaid) {
    store->Add("hc20", "0.12$", 0.12, 20, "USD");
    Start();
    ASSERT_TRUE(facade->BuyProduct(EIapProduct::HCcy_20, "shop"));
    // Buying only opens the purchase. The store's answer is what triggers delivery, the success
    // report and the paid total.
    store->Answer(true);
    EXPECT_EQ(profile->HardCurrency.Value(), 20);
    const std::vector<Sent> sent = Take();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].name, "iap_buy_click");
    EXPECT_EQ(sent[0].properties["sku"], "hc20");
    EXPECT_EQ(sent[0].properties["placement"], "shop");
    EXPECT_EQ(sent[0].properties["cur"], "USD");
    // The amounts are sent as text, so they are compared with strings and not with numbers.
    EXPECT_EQ(sent[0].properties["amt_cur"], "0.12");
    EXPECT_EQ(sent[0].properties["amt_usd"], "0.12");
    EXPECT_EQ(sent[0].properties["iap_name"], "HCcy_20");
    EXPECT_EQ(sent[0].properties["iap_show_trigger"], "manual");
    EXPECT_EQ(sent[0].properties["iap_store"], "google_play");
    EXPECT_EQ(sent[1].name, "iap_buy_ok");
    EXPECT_EQ(sent[1].properties["iap_purchase_type"], "client");
    // 0.125 x 100 = 12.5 cents: half to even
    EXPECT_EQ(profile->Analitics->PaidTotalCents, 12);
    EXPECT_GE(profiles->forced, 1);
    // The globals travel with an event, so one is sent to read the total after the purchase: 12
    // cents appear as 0.12.
    gameplay->Send("probe");
    EXPECT_FLOAT_EQ(LastGlobals()["paid_total"].get<float>(), 0.12f);
}

TEST_F(GameAnalytics, PaidTotalsAddUpInCentsAcrossPurchases) {
    store->Add("sc6500", "4.99$", 4.99, 6500, "USD");
    // The store asks 0.37 while the price table says 0.375. The 38 cents expected below can come
    // only from the table, since the store's price would add 37.
    store->Add("popup", "0.37$", 0.37, 1, "USD");
    Start();
    ASSERT_TRUE(facade->BuyProduct(EIapProduct::SCcy_6500, "shop"));
    store->Answer(true);
    EXPECT_EQ(profile->Analitics->PaidTotalCents, 499);
    ASSERT_TRUE(facade->BuyProduct(EIapProduct::PopupCyberOffer, "offer"));
    store->Answer(true);
    EXPECT_EQ(profile->Analitics->PaidTotalCents, 499 + 38);  // 37.5 rounds to 38
}

TEST_F(GameAnalytics, ADeclinedPurchaseIsReportedFailedWithTheStoresReason) {
    store->Add("hc20", "0.12$", 0.12, 20, "USD");
    Start();
    ASSERT_TRUE(facade->BuyProduct(EIapProduct::HCcy_20, "offer"));
    // The message and the reason are separate arguments. The SDK's report carries the message
    // alone, and the game's own event joins both into one description.
    store->Answer(false, "card declined", "PaymentDeclined");
    EXPECT_EQ(profile->HardCurrency.Value(), 0);
    const std::vector<Sent> sent = Take();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].name, "iap_buy_click");
    EXPECT_EQ(sent[1].name, "iap_buy_error");
    EXPECT_EQ(sent[1].properties["error_text"], "card declined");
    EXPECT_EQ(sent[1].properties["placement"], "offer");
    EXPECT_EQ(sent[2].name, "custom_iap");
    EXPECT_EQ(sent[2].properties, (json{{"result", "failed"},
                                        {"product", "HCcy_20"},
                                        {"description", "message: card declined; reason: PaymentDeclined"}}));
    // Neither the currency nor the paid total moves unless the store accepts.
    EXPECT_EQ(profile->Analitics->PaidTotalCents, 0);
}

TEST_F(GameAnalytics, TheOfferShowReachesTheSdkThenTheCustomEvent) {
    store->Add("popup", "0.37$", 0.37, 1, "USD");
    Start();
    popup->show.Execute(EIapProduct::PopupCyberOffer);
    // AppMetrica sends nothing for an offer show of its own family, only the game's event.
    EXPECT_EQ(TakeNames(), std::vector<std::string>{"offer_shown"});
}

// --- global parameters --------------------------------------------------------------------------

TEST_F(GameAnalytics, PlayerLevelAndStageFollowTheHighestReachedLevel) {
    profile->MaxLevelReached.SetValue(2);
    profile->Levels[2]->Stars.SetValue(2);
    // A lower level with more stars, to show that the stage is read from the highest level
    // reached: 2 is expected, not 3.
    profile->Levels[1]->Stars.SetValue(3);
    Start();
    gameplay->Send("probe");
    EXPECT_EQ(LastGlobals()["player_level"], 2);
    EXPECT_EQ(LastGlobals()["player_stage"], 2);
    profile->Levels[2]->Stars.SetValue(3);
    gameplay->Send("probe");
    EXPECT_EQ(LastGlobals()["player_stage"], 3);
    // Level 3 has no stars yet, so the stage drops back to 0 as the level rises.
    profile->MaxLevelReached.SetValue(3);
    gameplay->Send("probe");
    EXPECT_EQ(LastGlobals()["player_level"], 3);
    EXPECT_EQ(LastGlobals()["player_stage"], 0);
}

// --- before the SDK -----------------------------------------------------------------------------

TEST_F(GameAnalytics, ReportsBeforeTheAnalyticsModuleIsInstalledAreDropped) {
    MakeAnalytics();
    MakeSender();
    // The components exist, but there is no provider to report to yet.
    EXPECT_FALSE(gameplay->IsProviderResolved());
    island->Erase(EGrass::Green);                        // a custom event
    level->loadingComplete.Execute(engine::rx::Unit{});  // game ready and a level start
    gameEvents->OnMarketGoodsSold.Execute(EGoods::Egg);  // a farm event
    EXPECT_TRUE(profile->Analitics->IsMowed);            // the flag is kept even so
    StartSdk();
    EXPECT_TRUE(gameplay->IsProviderResolved());
    EXPECT_TRUE(metaplay->IsProviderResolved());
    // Reports made earlier must be dropped and not held back for later, so they must be missing
    // even after the SDK has come up.
    for (const auto& e : client->Events()) {
        EXPECT_NE(e.name, "player_first_mow");
        EXPECT_NE(e.name, "game_start_level");
        EXPECT_NE(e.name, "first_goods_sold");
    }
    // The earlier mow was green, so the yellow flag is still unset and its first-time event can
    // show that reports now get through.
    island->Erase(EGrass::Yellow);
    gameEvents->OnMarketGoodsSold.Execute(EGoods::Egg);
    // Start was not used here, so nothing has been marked as seen and the SDK's start-up events
    // are in the list too. The event is therefore searched for by name.
    const std::vector<Sent> sent = Take();
    std::vector<std::string> names;
    for (const auto& e : sent) names.push_back(e.name);
    EXPECT_NE(std::find(names.begin(), names.end(), "player_first_mow_yellow_grass"), names.end());
}

}  // namespace
}  // namespace game
