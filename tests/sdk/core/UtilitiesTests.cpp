/*
 * Exercises small SDK services against a simulated app: routines and timers, focus and pause
 * events, screen polling, data saving and migration, translations, consent values and app
 * utilities. Tests drive the fixture's pump, appEvents and prefs, then check return values, stored
 * keys and the text captured in log. Services are either built directly on the fixture's objects
 * or resolved from the Quorlane service locator. Simulated time moves by explicit pump calls, so
 * the order of pumping and state changes is part of what a test checks.
 */
#include "sdk/core/app/AppState.h"
#include "sdk/core/app/AppUtility.h"
#include "sdk/core/app/IEngineEventsDispatcher.h"
#include "sdk/core/data/DefaultDataServiceMigrator.h"
#include "sdk/core/data/PlayerPrefsDataSaver.h"
#include "sdk/core/data/SaveUtility.h"
#include "sdk/core/json/DictionaryExtensions.h"
#include "sdk/core/json/StableHash.h"
#include "sdk/core/localization/LocalizationManager.h"
#include "sdk/core/privacy/CmpInfo.h"
#include "sdk/core/screen/IScreenOrientationService.h"
#include "sdk/core/screen/ScreenOrientationService.h"
#include "sdk/core/screen/ScreenUtility.h"
#include "sdk/core/utils/EngineRoutinesUtility.h"
#include "sdk/core/utils/IRoutineRunner.h"

#include "SdkFixture.h"

namespace sdk {
namespace {

using engine::LogLevel;

// Runs the base setup first and then touches Quorlane::Instance, so test bodies can use the
// service locator straight away.
class UtilitiesTests : public testing::SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        Quorlane::Instance();
    }
    std::shared_ptr<IRoutineRunner> Runner() { return Quorlane::ServiceLocator().Resolve<IRoutineRunner>(); }
};

// Foreground time is 3.0 s before the pause and 1.5 s after it, 4.5 s in all, so the 5 s wait is
// still open. The last 1.0 s takes it past 5. The 60 s spent paused must count towards
// BackgroundTime and not towards the wait.
TEST_F(UtilitiesTests, WaitWithoutBackgroundTimeCountsForegroundSecondsOnly) {
    bool done = false;
    float ticked = 0.0f;
    // The lambda is a coroutine that captures by reference, so wait, done and ticked have to stay
    // alive while the runner is stepping it.
    auto wait = [&]() -> engine::Routine {
        co_await EngineRoutinesUtility::WaitWithoutBackgroundTime(5.0f, [&](float dt) { ticked += dt; });
        done = true;
    };
    Runner()->Run(wait());
    pump.PumpSeconds(3.0, 0.5);
    appEvents.SetPaused(true);
    pump.PumpSeconds(60.0, 0.5);
    EXPECT_FALSE(done);
    appEvents.SetPaused(false);
    pump.PumpSeconds(1.5, 0.5);
    EXPECT_FALSE(done);
    pump.PumpSeconds(1.0, 0.5);
    EXPECT_TRUE(done);
    // The tolerance is a little over one 0.5 s step, because the wait can only notice its end on a
    // step boundary.
    EXPECT_NEAR(ticked, 5.0f, 0.51f);
    EXPECT_NEAR(AppState::BackgroundTime(), 60.0, 0.51);
}

TEST_F(UtilitiesTests, DelayedRunAndWaitWhileUseRealTime) {
    int calls = 0;
    Runner()->Run(1.0f, [&] { ++calls; });
    pump.App().GetTime().SetTimeScale(0.0f);  // a full-screen ad holds scaled time
    // With the time scale at zero a scaled timer would not advance, so the call arriving between
    // 0.9 s and 1.1 s shows that the delay runs on unscaled time.
    pump.PumpSeconds(0.9);
    EXPECT_EQ(calls, 0);
    pump.PumpSeconds(0.2);
    EXPECT_EQ(calls, 1);
    bool completed = false;
    // The predicate stays true, so only the 2 s limit can end this wait. The completion callback
    // must run on that timeout too, between 1.9 s and 2.1 s after the start.
    Runner()->Run(EngineRoutinesUtility::WaitWhile(
        2.0f, [] { return true; }, [&] { completed = true; }));
    pump.PumpSeconds(1.9);
    EXPECT_FALSE(completed);
    pump.PumpSeconds(0.2);
    EXPECT_TRUE(completed);
}

TEST_F(UtilitiesTests, EventsDispatcherRelaysFocusAndPauseChanges) {
    auto events = Quorlane::ServiceLocator().Resolve<IEngineEventsDispatcher>();
    std::vector<bool> focus, pause;
    events->OnFocus().Add([&](bool f) { focus.push_back(f); });
    events->OnPause().Add([&](bool p) { pause.push_back(p); });
    appEvents.SetFocused(false);
    appEvents.SetPaused(true);
    // Repeating the same pause value must raise no second event, which is why one entry is
    // expected in pause.
    appEvents.SetPaused(true);
    EXPECT_EQ(focus, std::vector<bool>{false});
    EXPECT_EQ(pause, std::vector<bool>{true});
    EXPECT_FALSE(events->IsFocused());
    EXPECT_TRUE(events->IsPaused());
}

// The service gets its state through a callback that reads the local variable by reference, so
// assigning to state is what the next Poll sees.
TEST_F(UtilitiesTests, ScreenServiceRaisesEachChangeAfterTheFrame) {
    ScreenState state;
    ScreenOrientationService screen([&] { return state; });
    std::vector<std::string> events;
    screen.OnOrientationChanged().Add([&](Orientation) { events.push_back("orientation"); });
    screen.OnEngineOrientationChanged().Add([&](ScreenOrientation) { events.push_back("engine"); });
    screen.OnScreenSizeChanged().Add([&](int, int) { events.push_back("size"); });
    screen.AspectChanged().Add([&](float) { events.push_back("aspect"); });
    // Nothing has changed since construction, so the first Poll must stay silent.
    screen.Poll();
    EXPECT_TRUE(events.empty());
    state = {1920, 1080, ScreenOrientation::LandscapeLeft};
    screen.Poll();
    // One Poll that finds several changes raises them in this fixed order, with the engine
    // orientation ahead of the derived Orientation.
    EXPECT_EQ(events, (std::vector<std::string>{"engine", "orientation", "size", "aspect"}));
    EXPECT_EQ(screen.CurrentOrientation(), Orientation::Landscape);
}

// Sides are listed top, right, bottom, left. The engine's safe area starts at (10, 40) and
// measures 1050 by 1800 on a 1080 by 1920 screen. Native top 0 is replaced by 1920 - (40 + 1800) =
// 80 and native bottom -1 by 40, while the positive 5 and 7 are kept although the engine would
// give 20 and 10.
TEST_F(UtilitiesTests, NativeSafeAreaSideOfZeroTakesTheEngineInset) {
    const Insets native{0, 5, -1, 7};
    const Insets merged = ScreenUtility::MergeWithEngineSafeArea(native, 1080, 1920, 10, 40, 1050, 1800);
    EXPECT_EQ(merged, (Insets{80, 5, 40, 7}));
    EXPECT_EQ(merged.ToString(), "Top: 80, Right: 5, Bottom: 40, Left: 7");
    EXPECT_EQ(ScreenUtility().GetScreenInsets(), Insets::Zero());
}

TEST_F(UtilitiesTests, DataSaverStoresBoolsAsIntsDatesAsPackedTextAndObjectsAsJson) {
    PlayerPrefsDataSaver saver(prefs);
    // A missing key gives the caller's default.
    EXPECT_TRUE(saver.GetBool("b", true));
    saver.SetBool("b", false);
    // The fallback of 9 tells a stored 0 apart from a key that was not written.
    EXPECT_EQ(prefs.GetInt("b", 9), 0);
    // Reading treats a non-zero int as true, not just 1.
    prefs.SetInt("b", 5);
    EXPECT_TRUE(saver.GetBool("b"));

    const auto date = std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
    // The last argument asks for an immediate save, so no unsaved changes may remain afterwards.
    saver.SetDate("d", date, true);
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    EXPECT_EQ(prefs.GetString("d"), std::to_string(PlayerPrefsDataSaver::ToBinary(date)));
    EXPECT_EQ(saver.GetDate("d"), date);
    EXPECT_EQ(saver.GetDate("missing", date), date);

    saver.SetObject("o", JsonValue(JsonObject{{"k", JsonValue(1)}}));
    EXPECT_EQ(prefs.GetString("o"), R"({"k":1})");
    // Text that does not parse must give a null value and a warning that names the key, rather
    // than an exception.
    prefs.SetString("o", "{broken");
    EXPECT_TRUE(saver.GetObject("o").IsNull());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Stored value of o is not JSON"));
}

// Forwards its storage calls to a PlayerPrefsDataSaver, so it behaves the same and differs only in
// its type and SaverName. The migration test needs that difference, because the migrator refuses
// to copy between savers of the same kind.
class OtherSaver final : public IDataSaver {
public:
    explicit OtherSaver(engine::IPrefs& prefs) : _inner(prefs) {}
    void DeleteAll() override { _inner.DeleteAll(); }
    void DeleteKey(std::string_view k) override { _inner.DeleteKey(k); }
    void Save() override { _inner.Save(); }
    bool HasKey(std::string_view k) const override { return _inner.HasKey(k); }
    int GetInt(std::string_view k, int d) const override { return _inner.GetInt(k, d); }
    float GetFloat(std::string_view k, float d) const override { return _inner.GetFloat(k, d); }
    bool GetBool(std::string_view k, bool d) const override { return _inner.GetBool(k, d); }
    std::string GetString(std::string_view k, std::string_view d) const override { return _inner.GetString(k, d); }
    JsonValue GetObject(std::string_view k, const JsonValue& d) const override { return _inner.GetObject(k, d); }
    Date GetDate(std::string_view k, Date d) const override { return _inner.GetDate(k, d); }
    void SetBool(std::string_view k, bool v, bool f) override { _inner.SetBool(k, v, f); }
    void SetInt(std::string_view k, int v, bool f) override { _inner.SetInt(k, v, f); }
    void SetFloat(std::string_view k, float v, bool f) override { _inner.SetFloat(k, v, f); }
    void SetString(std::string_view k, std::string_view v, bool f) override { _inner.SetString(k, v, f); }
    void SetObject(std::string_view k, const JsonValue& v, bool f) override { _inner.SetObject(k, v, f); }
    void SetDate(std::string_view k, Date v, bool f) override { _inner.SetDate(k, v, f); }
    std::string_view SaverName() const override { return "OtherSaver"; }

private:
    PlayerPrefsDataSaver _inner;
};

// Migration needs a previous saver, of a different kind from the current one, and a saves version
// not yet marked as finished. The steps below supply these conditions one at a time.
TEST_F(UtilitiesTests, MigratorMovesValuesOncePerSavesVersion) {
    auto current = std::make_shared<PlayerPrefsDataSaver>(prefs);
    DefaultDataServiceMigrator migrator(current);
    EXPECT_FALSE(migrator.ShouldMigrateData("1"));  // no previous saver

    engine::MemoryPrefs oldPrefs;
    oldPrefs.SetInt("coins", 12);
    oldPrefs.SetString("name", "mo");
    migrator.SetPreviousDataSaver(std::make_shared<PlayerPrefsDataSaver>(oldPrefs));
    EXPECT_FALSE(migrator.ShouldMigrateData("1"));  // same kind of saver

    migrator.SetPreviousDataSaver(std::make_shared<OtherSaver>(oldPrefs));
    EXPECT_TRUE(migrator.ShouldMigrateData("1"));
    migrator.MigrateData<int>("coins");
    migrator.MigrateString("name");
    // A key missing from the old store must not be created in the new one with a default value.
    migrator.MigrateInt("absent");
    // Records version "1" as done, so asking again for "1" gives false while "2" still calls for a
    // migration.
    migrator.FinishedDataMigration("1");
    EXPECT_EQ(prefs.GetInt("coins"), 12);
    EXPECT_EQ(prefs.GetString("name"), "mo");
    EXPECT_FALSE(prefs.HasKey("absent"));
    EXPECT_FALSE(migrator.ShouldMigrateData("1"));
    EXPECT_TRUE(migrator.ShouldMigrateData("2"));
}

TEST_F(UtilitiesTests, SavedHashIsTheStableHashOfTheValue) {
    EXPECT_FALSE(SaveUtility::HashExists("h"));
    SaveUtility::SaveHash("h", "user-1");
    EXPECT_TRUE(SaveUtility::HashExists("h"));
    EXPECT_EQ(SaveUtility::GetHash("h"), StableHash("user-1"));
    // The hash is kept as a plain int under the caller's own key, so changing StableHash would
    // make stored values stop matching.
    EXPECT_EQ(prefs.GetInt("h"), StableHash("user-1"));
}

// Only id and stage get in, hence the size of 2. The fourth argument marks a parameter as
// optional: opt is skipped silently, while req and level are skipped with an error. For the second
// helper, -1 counts as empty.
TEST_F(UtilitiesTests, AddIfNotEmptyLogsOnlyForRequiredParameters) {
    JsonObject params;
    DictionaryExtensions::AddIfNotEmpty(params, "id", "abc");
    DictionaryExtensions::AddIfNotEmpty(params, "opt", "", true);
    DictionaryExtensions::AddIfNotEmpty(params, "req", "");
    DictionaryExtensions::AddIfNotEmptyOrMinusOne(params, "level", -1);
    DictionaryExtensions::AddIfNotEmptyOrMinusOne(params, "stage", 4);
    EXPECT_EQ(params.Size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Parameter req was empty. It cannot be null or empty."));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Parameter level was empty."));
    EXPECT_FALSE(log.Contains("Parameter opt"));
}

TEST_F(UtilitiesTests, TranslationsFallBackToEnglish) {
    LocalizationManager texts;
    texts.AddTranslation("accept", Language::English, "Accept");
    texts.AddTranslation("accept", Language::German, "Annehmen");
    // A second text for the same key and language is refused with an error, and the first one
    // stays.
    texts.AddTranslation("accept", Language::German, "Zweimal");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Text for German language already exists"));
    EXPECT_EQ(texts.Translate("accept", Language::German), "Annehmen");
    // French has no text for this key, so the English one is returned together with a warning.
    EXPECT_EQ(texts.Translate("accept", Language::French), "Accept");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Text with key:accept in not presented in French"));
    // An unknown key has no English text to fall back on, so the result is an empty string and an
    // error.
    EXPECT_EQ(texts.Translate("nope"), "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Key nope is not presented."));
    EXPECT_EQ(LocalizationManager::StringToLanguage("zh_HANT"), Language::ChineseTraditional);
    EXPECT_EQ(LocalizationManager::StringToLanguage("xx"), Language::Unknown);
    EXPECT_TRUE(texts.AddTranslationsFromJson(R"({"hello":{"en":"Hello","ru":"Privet"}})"));
    // Translate without a language argument uses the one set here.
    texts.SetLanguage(Language::Russian);
    EXPECT_EQ(texts.Translate("hello"), "Privet");
    // Malformed JSON is reported through the return value.
    EXPECT_FALSE(texts.AddTranslationsFromJson("[1"));
}

// Answers the two consent keys with fixed strings and other string keys with an empty one, so
// CmpInfo can be checked against known values.
class FakeAppUtility final : public IAppUtility {
public:
    int ApiLevel() override { return 33; }
    std::string GetCachedStringValue(std::string_view key) override {
        return key == "IABTCF_TCString" ? "CPxyz" : key == "IABTCF_AddtlConsent" ? "1~2.3" : "";
    }
    int GetCachedIntValue(std::string_view) override { return 0; }
    std::int64_t GetRamUsedByAppMb() override { return 0; }
    void ForceCrash(std::string_view) override {}
};

TEST_F(UtilitiesTests, CmpInfoReadsTheStoredConsentStringsAndTheTimeOpen) {
    Quorlane::ServiceLocator().Bind<IAppUtility>().FromInstance(std::make_shared<FakeAppUtility>());
    CmpInfo info(2);
    // The pumped 1.5 s fall between construction and Refresh, and Time has to report them.
    pump.PumpSeconds(1.5, 0.5);
    info.Refresh();
    EXPECT_EQ(info.TcfString(), "CPxyz");
    EXPECT_EQ(info.AdditionalConsents(), "1~2.3");
    EXPECT_EQ(info.Num(), 2);
    EXPECT_NEAR(info.Time(), 1.5f, 0.01f);
}

TEST_F(UtilitiesTests, DefaultAppUtilityGivesEmptyValues) {
    auto app = Quorlane::ServiceLocator().Resolve<IAppUtility>();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->GetCachedStringValue("IABTCF_TCString"), "");
    EXPECT_EQ(app->ApiLevel(), 0);
}

}  // namespace
}  // namespace sdk
