/*
 * Checks how PlayerPrefsDataSaver encodes values in the preference store, how
 * DefaultDataServiceMigrator copies from an older saver, and how SaveUtility stores hashes. Tests
 * write through the SDK class and read the raw key from prefs, or the other way round, so the
 * stored format is checked as well as the round trip. Changing that format would break these tests
 * and also the reading of values saved earlier.
 */
#include "sdk/core/data/DefaultDataServiceMigrator.h"
#include "sdk/core/data/PlayerPrefsDataSaver.h"
#include "sdk/core/data/SaveUtility.h"
#include "sdk/core/json/StableHash.h"
#include "tests/sdk/core/SdkFixture.h"

namespace sdk {
namespace {

using engine::LogLevel;

class DataSaverTests : public testing::QuorlaneFixture {};

TEST_F(DataSaverTests, DataSaverStoresBoolsAsIntsDatesAsPackedTextAndObjectsAsJson) {
    PlayerPrefsDataSaver saver(prefs);
    EXPECT_TRUE(saver.GetBool("b", true));
    saver.SetBool("b", false);
    // Asks with a fallback of 9, so a result of 0 proves that false was really written.
    EXPECT_EQ(prefs.GetInt("b", 9), 0);
    // A stored 5 must read as true, since only zero means false.
    prefs.SetInt("b", 5);
    EXPECT_TRUE(saver.GetBool("b"));

    const auto date = std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
    // Passing true saves at once, which is why the store then has no unsaved changes.
    saver.SetDate("d", date, true);
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    // The date is kept as the decimal text of ToBinary, in a string entry.
    EXPECT_EQ(prefs.GetString("d"), std::to_string(PlayerPrefsDataSaver::ToBinary(date)));
    EXPECT_EQ(saver.GetDate("d"), date);
    EXPECT_EQ(saver.GetDate("missing", date), date);

    saver.SetObject("o", JsonValue(JsonObject{{"k", JsonValue(1)}}));
    EXPECT_EQ(prefs.GetString("o"), R"({"k":1})");
    // Broken JSON gives a null value and a logged warning instead of a failure.
    prefs.SetString("o", "{broken");
    EXPECT_TRUE(saver.GetObject("o").IsNull());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Stored value of o is not JSON"));
}

// Same storage behaviour as the wrapped PlayerPrefsDataSaver under another type and name, which is
// enough for the migrator to see a different kind of saver.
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

TEST_F(DataSaverTests, MigratorMovesValuesOncePerSavesVersion) {
    auto current = std::make_shared<PlayerPrefsDataSaver>(prefs);
    DefaultDataServiceMigrator migrator(current);
    // With no source to copy from, the answer is false whatever the version.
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
    // Copying a key the old store lacks must leave the new store without it.
    migrator.MigrateInt("absent");
    // Until this call the version counts as not migrated. Afterwards "1" is refused and "2" is
    // still accepted.
    migrator.FinishedDataMigration("1");
    EXPECT_EQ(prefs.GetInt("coins"), 12);
    EXPECT_EQ(prefs.GetString("name"), "mo");
    EXPECT_FALSE(prefs.HasKey("absent"));
    EXPECT_FALSE(migrator.ShouldMigrateData("1"));
    EXPECT_TRUE(migrator.ShouldMigrateData("2"));
}

TEST_F(DataSaverTests, SavedHashIsTheStableHashOfTheValue) {
    EXPECT_FALSE(SaveUtility::HashExists("h"));
    SaveUtility::SaveHash("h", "user-1");
    EXPECT_TRUE(SaveUtility::HashExists("h"));
    EXPECT_EQ(SaveUtility::GetHash("h"), StableHash("user-1"));
    // The hash sits in the store as an int under the same key, with no prefix added.
    EXPECT_EQ(prefs.GetInt("h"), StableHash("user-1"));
}

}  // namespace
}  // namespace sdk
