/*
 * Checks that typed preferences behave the same while buffered, after a save and after a reopen.
 * Writes and deletes go to a buffer that reads already see, and Save commits it. The
 * PrefsStoreTest cases deal with the SQLite file itself: its schema, locks, damage and failed
 * saves, partly through separate SQLite connections. The parameterised suites reach either the
 * SQLite or the memory store through the Store interface and run the same cases on both, with
 * Reopen standing for a restart of the program.
 */
#include "engine/platform/PrefsStore.h"

#include "engine/core/Log.h"
#include "engine/platform/MemoryPrefs.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A new folder for each object, so that no test finds another one's database.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "mowland-prefs-XXXXXX").string();
        // mkdtemp fills in the X characters in the string's own buffer, which is why the pattern
        // is a modifiable string.
        _path = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        // Takes along whatever lies beside the database, such as a .corrupt copy; errors are
        // ignored so that the destructor does not throw.
        fs::remove_all(_path, ec);
    }
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

// Reads the raw table, to check what really reached the file.
std::vector<std::tuple<std::string, std::string, std::string>> RawRows(const fs::path& file) {
    std::vector<std::tuple<std::string, std::string, std::string>> rows;
    sqlite3* db = nullptr;
    // Read-only, so the check itself can neither create nor alter the file.
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    // quote() gives the value as an SQL literal: a text appears in single quotes and a number
    // bare, so the stored type shows. The order makes the rows comparable.
    sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM prefs ORDER BY key", -1, &s, nullptr);
    // If the statement could not be prepared it is null, and the result is an empty list.
    while (s && sqlite3_step(s) == SQLITE_ROW) {
        // Copies the text at once, since SQLite's pointer is valid only until the next step or
        // finalize.
        auto text = [&](int c) {
            return std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                               static_cast<size_t>(sqlite3_column_bytes(s, c)));
        };
        rows.emplace_back(text(0), text(1), text(2));
    }
    // The statement goes first: sqlite3_close refuses a connection that still has one.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
}

class PrefsStoreTest : public ::testing::Test {
protected:
    fs::path File() const { return _folder.Path() / engine::PrefsStore::FileName; }
    // Each call makes a new store on the same file, with its own connection and an empty buffer.
    std::unique_ptr<engine::PrefsStore> Open() { return engine::PrefsStore::InFolder(_folder.Path()); }

    // Members are destroyed after the test body's locals, so a store opened in a test is closed
    // before its folder is removed.
    TempFolder _folder;
};

TEST_F(PrefsStoreTest, EachTypeRoundTripsThroughTheFile) {
    // The length is given because the literal would otherwise end at the zero byte, leaving just
    // "a".
    const std::string withNul("a\0b", 3);
    {
        auto prefs = Open();
        ASSERT_TRUE(prefs->IsOpen()) << prefs->LastError();
        prefs->SetInt("int.min", std::numeric_limits<int>::min());
        prefs->SetInt("int.max", std::numeric_limits<int>::max());
        prefs->SetFloat("float", 0.1f);
        // The smallest positive float, about 1.4e-45: it survives only if no digits are lost on
        // the way to the file.
        prefs->SetFloat("float.tiny", std::numeric_limits<float>::denorm_min());
        prefs->SetFloat("float.nan", std::numeric_limits<float>::quiet_NaN());
        prefs->SetString("string", "héllo ✓");
        prefs->SetString("string.empty", "");
        prefs->SetString("string.nul", withNul);
        ASSERT_TRUE(prefs->Save());
    }
    // The first store is gone with its block, so these values can come only from the file.
    auto prefs = Open();
    EXPECT_EQ(prefs->GetInt("int.min"), std::numeric_limits<int>::min());
    EXPECT_EQ(prefs->GetInt("int.max"), std::numeric_limits<int>::max());
    EXPECT_EQ(prefs->GetFloat("float"), 0.1f);
    EXPECT_EQ(prefs->GetFloat("float.tiny"), std::numeric_limits<float>::denorm_min());
    // SQLite turns a bound NaN into NULL, so it needs care to come back; and as NaN equals
    // nothing, not even itself, isnan does the check.
    EXPECT_TRUE(std::isnan(prefs->GetFloat("float.nan")));
    EXPECT_EQ(prefs->GetString("string"), "héllo ✓");
    EXPECT_TRUE(prefs->HasKey("string.empty"));
    // The explicit default tells a stored empty text from a missing key.
    EXPECT_EQ(prefs->GetString("string.empty", "default"), "");
    EXPECT_EQ(prefs->GetString("string.nul"), withNul);
}

TEST_F(PrefsStoreTest, StoresTheDocumentedSchema) {
    {
        auto prefs = Open();
        prefs->SetInt("i", 3);
        prefs->SetFloat("f", 1.5f);
        prefs->SetString("s", "x");
        ASSERT_TRUE(prefs->Save());
    }
    using Row = std::tuple<std::string, std::string, std::string>;
    // Sorted by key, not by order of writing. The bare 3 and 1.5 are stored as numbers, 'x' as
    // text, and the type column names the setter used.
    EXPECT_EQ(RawRows(File()), (std::vector<Row>{{"f", "float", "1.5"}, {"i", "int", "3"}, {"s", "string", "'x'"}}));
}

TEST_F(PrefsStoreTest, ReadsAnswerTheDefaultForAnotherType) {
    auto prefs = Open();
    prefs->SetString("k", "12");
    // The text "12" is not converted: a read of another type answers the caller's default.
    EXPECT_EQ(prefs->GetInt("k", -1), -1);
    EXPECT_EQ(prefs->GetFloat("k", 2.5f), 2.5f);
    prefs->SetInt("k", 12);  // a write may change a key's type
    EXPECT_EQ(prefs->GetInt("k", -1), 12);
    EXPECT_EQ(prefs->GetString("k", "d"), "d");
}

TEST_F(PrefsStoreTest, KeysWithQuotesAndSemicolonsAreStoredVerbatim) {
    // Pasted into a statement, these texts would close the literal and drop or empty the table;
    // they must be treated as plain data.
    const std::string nasty = "a'b\"c; DROP TABLE prefs; --";
    const std::string value = "'); DELETE FROM prefs; --";
    {
        auto prefs = Open();
        prefs->SetString(nasty, value);
        prefs->SetInt("other", 1);
        ASSERT_TRUE(prefs->Save());
    }
    auto prefs = Open();
    EXPECT_EQ(prefs->GetString(nasty), value);
    EXPECT_EQ(prefs->GetInt("other"), 1);
    const auto rows = RawRows(File());
    // Two rows prove that the table survived; the nasty key sorts first because it begins with
    // "a".
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::get<0>(rows[0]), nasty);
}

TEST_F(PrefsStoreTest, FailedSaveKeepsTheBufferForTheNextSave) {
    auto prefs = Open();
    prefs->SetInt("kept", 1);
    ASSERT_TRUE(prefs->Save());
    prefs->SetInt("kept", 2);
    // Deleting a key that was never stored is buffered along with the change and must not upset
    // the save.
    prefs->DeleteKey("missing");

    // Another connection holds the write lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // An exclusive transaction on a second connection keeps the store from writing until it ends.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // With no busy timeout the save fails at once instead of waiting for a lock that this same
    // thread holds.
    prefs->SetBusyTimeoutMs(0);
    {
        engine::LogCapture log;
        EXPECT_FALSE(prefs->Save());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "save to"));
    }
    // The failed save drops nothing: the new value is still readable and still waiting to be
    // written.
    EXPECT_TRUE(prefs->HasUnsavedChanges());
    EXPECT_EQ(prefs->GetInt("kept"), 2);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    ASSERT_TRUE(prefs->Save());
    EXPECT_FALSE(prefs->HasUnsavedChanges());
    // Read through a new store, so the 2 comes from the file and not from the first store's
    // buffer.
    EXPECT_EQ(Open()->GetInt("kept"), 2);
}

// The save's statements are kept between saves: one that failed half way must leave them ready.
TEST_F(PrefsStoreTest, ACommitBlockedByAReaderIsRolledBackAndTheNextSaveWritesEverything) {
    // The first save puts two rows in the file and leaves its statements prepared for the saves
    // that follow.
    auto prefs = Open();
    prefs->SetInt("kept", 1);
    prefs->SetString("text", "first");
    ASSERT_TRUE(prefs->Save());
    prefs->SetInt("kept", 2);
    prefs->SetString("text", "second");
    prefs->DeleteKey("gone");

    // A reader in the middle of a read: the writer gets its lock but cannot commit.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    sqlite3_stmt* read = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT key FROM prefs", -1, &read, nullptr), SQLITE_OK);
    // One step without finishing keeps the read, and with it a shared lock, open. The statement
    // has two rows to go through, so it is not done yet.
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
    prefs->SetBusyTimeoutMs(0);
    {
        engine::LogCapture log;
        EXPECT_FALSE(prefs->Save());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "save to"));
    }
    EXPECT_TRUE(prefs->HasUnsavedChanges());
    // Ends the read and gives the lock back; until then the commit could not go through.
    sqlite3_finalize(read);
    // Still the two rows of the first save: the blocked one left nothing half written.
    EXPECT_EQ(RawRows(File()).size(), 2u);
    sqlite3_close(other);

    // A change made after the failure joins those kept from before, and one save writes them
    // together.
    prefs->SetInt("later", 3);
    ASSERT_TRUE(prefs->Save());
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("kept"), 2);
    EXPECT_EQ(reopened->GetString("text"), "second");
    EXPECT_EQ(reopened->GetInt("later"), 3);
    // kept, text and later; the delete of "gone" adds no row.
    EXPECT_EQ(RawRows(File()).size(), 3u);
}

TEST_F(PrefsStoreTest, CorruptFileIsMovedAsideWithAClearError) {
    {
        std::ofstream out(File(), std::ios::binary);
        out << "this is not a database, just some text that is long enough to look like a header";
    }
    // The capture must exist before the store opens, because the damage is logged during opening.
    engine::LogCapture log;
    auto prefs = Open();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is not a readable database")) << log.Lines().size();
    // The damaged file is renamed, not deleted, so its content is still there for someone to look
    // at, and a new database takes its place.
    EXPECT_TRUE(fs::exists(File().string() + ".corrupt"));
    ASSERT_TRUE(prefs->IsOpen()) << prefs->LastError();
    prefs->SetInt("fresh", 1);
    EXPECT_TRUE(prefs->Save());
    EXPECT_EQ(Open()->GetInt("fresh"), 1);
}

TEST_F(PrefsStoreTest, UnopenableFileKeepsWorkingInMemory) {
    engine::LogCapture log;
    // SQLite creates a missing file but not a missing folder, so the open fails.
    engine::PrefsStore prefs(_folder.Path() / "no-such-folder" / "prefs.sqlite3");
    EXPECT_FALSE(prefs.IsOpen());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot open"));
    prefs.SetInt("a", 1);
    EXPECT_EQ(prefs.GetInt("a"), 1);
    // Without a database a save has nowhere to go: it reports failure and keeps the buffer, while
    // reads go on working.
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(prefs.HasUnsavedChanges());
}

TEST_F(PrefsStoreTest, AZeroLengthFileIsLoggedAndStartsFresh) {
    // Opening and closing the stream leaves a file of 0 bytes. SQLite would accept that as a new
    // database without complaint, so the store has to notice it itself.
    std::ofstream(File(), std::ios::binary).close();
    engine::LogCapture log;
    auto prefs = Open();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is empty (0 bytes)"));
    ASSERT_TRUE(prefs->IsOpen());
    prefs->SetInt("fresh", 1);
    EXPECT_TRUE(prefs->Save());
}

// The counterpart of the zero-length case: on a first start the file does not exist, and that is
// no error.
TEST_F(PrefsStoreTest, ANewFileIsNotLoggedAsEmpty) {
    engine::LogCapture log;
    auto prefs = Open();
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "is empty"));
}

// Another process holding the database when it opens: the open waits for it (busy timeout)
// rather than giving up, and a lock that outlasts every wait leaves the store closed.
class HeldDatabase {
public:
    explicit HeldDatabase(const fs::path& file) {
        sqlite3_open(file.c_str(), &_db);
        // Table and row are committed before the lock is taken, so a store that gets in later
        // finds the value 145.
        sqlite3_exec(_db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)", nullptr,
                     nullptr, nullptr);
        sqlite3_exec(_db, "INSERT OR REPLACE INTO prefs VALUES('coins', 'int', 145)", nullptr, nullptr, nullptr);
        // Held until Release. An exclusive lock keeps out readers too, so even opening and loading
        // has to wait.
        sqlite3_exec(_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    }
    ~HeldDatabase() { Release(); }
    void Release() {
        // The null check allows a second call: the tests release by hand and the destructor does
        // so again.
        if (!_db) return;
        sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(_db);
        _db = nullptr;
    }

private:
    sqlite3* _db = nullptr;
};

TEST_F(PrefsStoreTest, ALockedDatabaseIsWaitedForAndThenRead) {
    HeldDatabase held(File());
    // The busy handler is SQLite's: it waits in the open itself, so the holder lets go from a
    // thread of its own.
    std::thread release([&] {
        // Long enough for the store to run into the lock, and far below its timeout of 5000 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        held.Release();
    });
    engine::PrefsStore prefs(File(), 5000);
    // Joined before held is destroyed, so the thread's Release and the destructor's cannot
    // overlap.
    release.join();
    ASSERT_TRUE(prefs.IsOpen()) << prefs.LastError();
    EXPECT_EQ(prefs.GetInt("coins"), 145);
}

TEST_F(PrefsStoreTest, ADatabaseLockedThroughEveryWaitIsNotOpened) {
    HeldDatabase held(File());
    engine::LogCapture log;
    // 50 ms of waiting per try; the holder does not let go during the constructor, so every wait
    // runs out.
    engine::PrefsStore prefs(File(), 50);
    EXPECT_FALSE(prefs.IsOpen());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "is locked by another process"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot open"));
    // Nothing was moved aside: the file is another process's, not a damaged one.
    EXPECT_FALSE(fs::exists(File().string() + ".corrupt"));
    held.Release();
    // The value is still there once the lock is gone, which shows the refused store left the file
    // as it was.
    EXPECT_EQ(engine::PrefsStore(File()).GetInt("coins"), 145);
}

TEST_F(PrefsStoreTest, ForeignTableShapeIsTreatedAsCorrupt) {
    sqlite3* db = nullptr;
    sqlite3_open(File().c_str(), &db);
    // A valid database with a prefs table, but without the key, type and value columns. It gets
    // the same treatment as a damaged file, and the store still opens.
    sqlite3_exec(db, "CREATE TABLE prefs(name TEXT)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    engine::LogCapture log;
    auto prefs = Open();
    EXPECT_TRUE(prefs->IsOpen());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is not a readable database"));
}

// The buffering rules, run on both stores: "reopen" is a new PrefsStore on the same file, or
// the memory store forgetting what was not saved.
struct Store {
    // Virtual because the fixtures delete the store through a pointer to this base.
    virtual ~Store() = default;
    virtual engine::IPrefs& Prefs() = 0;
    // Prefs must be called again after this: the SQLite version replaces its store, so an older
    // reference would dangle.
    virtual void Reopen() = 0;
};

struct SqliteStore : Store {
    // Declared before prefs: the folder has to exist when the store opens and may go only after
    // the store has closed.
    TempFolder folder;
    std::unique_ptr<engine::PrefsStore> prefs = engine::PrefsStore::InFolder(folder.Path());
    engine::IPrefs& Prefs() override { return *prefs; }
    void Reopen() override {
        // Closes the old store first. Assignment alone would open the new one while the old
        // connection was still there.
        prefs.reset();
        prefs = engine::PrefsStore::InFolder(folder.Path());
    }
};

struct MemoryStore : Store {
    engine::MemoryPrefs prefs;
    engine::IPrefs& Prefs() override { return prefs; }
    // Keeps the same object and drops just the buffer, so the values of the last save remain.
    void Reopen() override { prefs.DiscardUnsaved(); }
};

enum class StoreKind { Sqlite, Memory };

const char* StoreName(StoreKind kind) {
    return kind == StoreKind::Sqlite ? "Sqlite" : "Memory";
}
// Lets gtest print the store's name instead of a number or raw bytes.
void PrintTo(StoreKind kind, std::ostream* os) {
    *os << StoreName(kind);
}

std::unique_ptr<Store> MakeStore(StoreKind kind) {
    if (kind == StoreKind::Sqlite) return std::make_unique<SqliteStore>();
    return std::make_unique<MemoryStore>();
}

// Shared by the three suites below, so a new kind of store added here runs through all of them.
const auto kStoreKinds = ::testing::Values(StoreKind::Sqlite, StoreKind::Memory);

class PrefsBuffering : public ::testing::TestWithParam<StoreKind> {
protected:
    // A fresh store for each test: nothing saved by one case can be seen by the next.
    void SetUp() override { _store = MakeStore(GetParam()); }
    engine::IPrefs& Prefs() { return _store->Prefs(); }
    void Reopen() { _store->Reopen(); }
    std::unique_ptr<Store> _store;
};

TEST_P(PrefsBuffering, UnsavedWriteIsLostOnReopenWhileSavedOneStays) {
    Prefs().SetInt("saved", 1);
    ASSERT_TRUE(Prefs().Save());
    Prefs().SetInt("unsaved", 2);
    // Overwrites the saved 1 in the buffer only, so the reopen must bring the 1 back and not the
    // 5.
    Prefs().SetInt("saved", 5);
    EXPECT_EQ(Prefs().GetInt("unsaved"), 2);  // reads see the buffer
    EXPECT_EQ(Prefs().GetInt("saved"), 5);
    Reopen();
    EXPECT_FALSE(Prefs().HasKey("unsaved"));
    EXPECT_EQ(Prefs().GetInt("saved"), 1);
}

TEST_P(PrefsBuffering, DeleteKeyIsBufferedUntilSave) {
    Prefs().SetString("a", "x");
    Prefs().SetString("b", "y");
    ASSERT_TRUE(Prefs().Save());
    // The first delete is not saved and is undone by the reopen; the second is saved and lasts.
    // Key b shows that nothing else goes with it.
    Prefs().DeleteKey("a");
    EXPECT_FALSE(Prefs().HasKey("a"));
    Reopen();
    EXPECT_EQ(Prefs().GetString("a"), "x");
    Prefs().DeleteKey("a");
    ASSERT_TRUE(Prefs().Save());
    Reopen();
    EXPECT_FALSE(Prefs().HasKey("a"));
    EXPECT_TRUE(Prefs().HasKey("b"));
}

TEST_P(PrefsBuffering, DeleteAllIsBufferedUntilSaveAndLaterWritesSurvive) {
    Prefs().SetInt("a", 1);
    Prefs().SetInt("b", 2);
    ASSERT_TRUE(Prefs().Save());
    // Hides saved keys at once, but the file keeps them until a save, so the reopen brings them
    // back.
    Prefs().DeleteAll();
    EXPECT_FALSE(Prefs().HasKey("a"));
    Reopen();
    EXPECT_EQ(Prefs().GetInt("a"), 1);

    // A save has to clear the stored keys first and write the buffer afterwards; the other way
    // round c would be lost as well.
    Prefs().DeleteAll();
    Prefs().SetInt("c", 3);  // written after the DeleteAll, in the same save
    ASSERT_TRUE(Prefs().Save());
    Reopen();
    EXPECT_FALSE(Prefs().HasKey("a"));
    EXPECT_FALSE(Prefs().HasKey("b"));
    EXPECT_EQ(Prefs().GetInt("c"), 3);
}

TEST_P(PrefsBuffering, DeleteThenSetInOneSaveKeepsTheNewValue) {
    Prefs().SetFloat("k", 1.0f);
    ASSERT_TRUE(Prefs().Save());
    // The later call for a key wins. If the save applied its deletes after its writes, the key
    // would be missing after the reopen.
    Prefs().DeleteKey("k");
    Prefs().SetFloat("k", 2.5f);
    ASSERT_TRUE(Prefs().Save());
    Reopen();
    EXPECT_EQ(Prefs().GetFloat("k"), 2.5f);
}

// A key written again after each save (its entry and storage are reused) reads its newest value
// and type, before and after a reopen; a deleted key stays gone.
TEST_P(PrefsBuffering, AKeyWrittenAfterEverySaveAlwaysReadsItsLatestValue) {
    // Captured by reference in the lambdas, which is fine because they live no longer than this
    // function.
    const std::string longer(64, 'y');
    // The steps take one key from a long text to a short one, an int, a longer text, nothing, a
    // float and an empty text, so left-over characters or an old type would show.
    const std::vector<std::function<void(engine::IPrefs&)>> writes = {
        [](engine::IPrefs& p) { p.SetString("k", std::string(40, 'x')); },
        [](engine::IPrefs& p) { p.SetString("k", "short"); },
        [](engine::IPrefs& p) { p.SetInt("k", 3); },
        [&](engine::IPrefs& p) { p.SetString("k", longer); },
        [](engine::IPrefs& p) { p.DeleteKey("k"); },
        [](engine::IPrefs& p) { p.SetFloat("k", 1.5f); },
        [](engine::IPrefs& p) { p.SetString("k", ""); },
    };
    // Runs parallel to the writes: entry i describes the key after write i, so both lists must be
    // changed together.
    const std::vector<std::function<void(const engine::IPrefs&)>> expects = {
        [](const engine::IPrefs& p) { EXPECT_EQ(p.GetString("k"), std::string(40, 'x')); },
        [](const engine::IPrefs& p) { EXPECT_EQ(p.GetString("k"), "short"); },
        [](const engine::IPrefs& p) {
            EXPECT_EQ(p.GetInt("k"), 3);
            // The text from the step before must not show through now that the key holds an int.
            EXPECT_EQ(p.GetString("k", "none"), "none");
        },
        [&](const engine::IPrefs& p) { EXPECT_EQ(p.GetString("k"), longer); },
        [](const engine::IPrefs& p) { EXPECT_FALSE(p.HasKey("k")); },
        [](const engine::IPrefs& p) {
            EXPECT_EQ(p.GetFloat("k"), 1.5f);
            EXPECT_EQ(p.GetString("k", "none"), "none");
        },
        [](const engine::IPrefs& p) {
            // An empty text is a value: the key exists and the default "none" is not used.
            EXPECT_TRUE(p.HasKey("k"));
            EXPECT_EQ(p.GetString("k", "none"), "");
        },
    };
    for (std::size_t i = 0; i < writes.size(); ++i) {
        // Adds the step number to a failure message, since all steps use the same key.
        SCOPED_TRACE(i);
        writes[i](Prefs());
        // Checked three times: from the buffer, after the save has emptied it, and after a reopen.
        expects[i](Prefs());
        ASSERT_TRUE(Prefs().Save());
        expects[i](Prefs());
        Reopen();
        expects[i](Prefs());
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefsBuffering, kStoreKinds, [](const auto& info) { return StoreName(info.param); });

// Writing the saved value again buffers nothing, so a save of an unchanged store has nothing to
// commit; any difference (value, type, the sign of a zero) is still written and reaches the file.
struct RewriteCase {
    // Used in the generated test name and by PrintTo.
    const char* name;
    // Brings the key to its first state, which the test then saves before it runs the rewrite.
    std::function<void(engine::IPrefs&)> saved;
    std::function<void(engine::IPrefs&)> rewrite;
    bool buffers;  // the rewrite leaves something to commit
    // Runs twice, on the buffered state and after save and reopen, so it may only read.
    std::function<void(const engine::IPrefs&)> expect;
    friend void PrintTo(const RewriteCase& c, std::ostream* os) { *os << c.name; }
};

void ExpectInt(const engine::IPrefs& p, int value) {
    EXPECT_EQ(p.GetInt("k", -1), value);
    // Reading as text too proves the type: a key stored as the text "7" would not answer the
    // default here.
    EXPECT_EQ(p.GetString("k", "default"), "default");
}
void ExpectText(const engine::IPrefs& p, const std::string& text) {
    EXPECT_EQ(p.GetString("k", "default"), text);
    EXPECT_EQ(p.GetInt("k", -1), -1);
}
// By the bits, so a zero's sign and a NaN count.
void ExpectFloatBits(const engine::IPrefs& p, float value) {
    // 0.0f == -0.0f is true although their bits differ, so == would miss a lost sign. The default
    // -2.5 appears in none of the cases, so a missing key shows.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(p.GetFloat("k", -2.5f)), std::bit_cast<std::uint32_t>(value));
}

// Longer than the text that common std::string implementations keep inside the object, so this one
// needs storage of its own.
const std::string kLongText(40, 'x');

// Several cases rule out a simple ==: minus zero equals zero yet must be written, a NaN differs
// from itself yet must not be, and the text "1" after the int 1 is a change of type.
const RewriteCase kRewriteCases[] = {
    {"same int", [](engine::IPrefs& p) { p.SetInt("k", 7); }, [](engine::IPrefs& p) { p.SetInt("k", 7); }, false,
     [](const engine::IPrefs& p) { ExpectInt(p, 7); }},
    {"another int", [](engine::IPrefs& p) { p.SetInt("k", 7); }, [](engine::IPrefs& p) { p.SetInt("k", 8); }, true,
     [](const engine::IPrefs& p) { ExpectInt(p, 8); }},
    {"same float", [](engine::IPrefs& p) { p.SetFloat("k", 0.5f); }, [](engine::IPrefs& p) { p.SetFloat("k", 0.5f); },
     false, [](const engine::IPrefs& p) { ExpectFloatBits(p, 0.5f); }},
    {"minus zero after zero", [](engine::IPrefs& p) { p.SetFloat("k", 0.0f); },
     [](engine::IPrefs& p) { p.SetFloat("k", -0.0f); }, true,
     [](const engine::IPrefs& p) { ExpectFloatBits(p, -0.0f); }},
    {"same NaN", [](engine::IPrefs& p) { p.SetFloat("k", std::numeric_limits<float>::quiet_NaN()); },
     [](engine::IPrefs& p) { p.SetFloat("k", std::numeric_limits<float>::quiet_NaN()); }, false,
     [](const engine::IPrefs& p) { EXPECT_TRUE(std::isnan(p.GetFloat("k", 0.0f))); }},
    {"same long text", [](engine::IPrefs& p) { p.SetString("k", kLongText); },
     [](engine::IPrefs& p) { p.SetString("k", kLongText); }, false,
     [](const engine::IPrefs& p) { ExpectText(p, kLongText); }},
    {"longer text", [](engine::IPrefs& p) { p.SetString("k", "ab"); },
     [](engine::IPrefs& p) { p.SetString("k", "abc"); }, true, [](const engine::IPrefs& p) { ExpectText(p, "abc"); }},
    {"empty text after a text", [](engine::IPrefs& p) { p.SetString("k", "x"); },
     [](engine::IPrefs& p) { p.SetString("k", ""); }, true, [](const engine::IPrefs& p) { ExpectText(p, ""); }},
    {"text of the int's digits", [](engine::IPrefs& p) { p.SetInt("k", 1); },
     [](engine::IPrefs& p) { p.SetString("k", "1"); }, true, [](const engine::IPrefs& p) { ExpectText(p, "1"); }},
    {"int of the float's value", [](engine::IPrefs& p) { p.SetFloat("k", 1.0f); },
     [](engine::IPrefs& p) { p.SetInt("k", 1); }, true, [](const engine::IPrefs& p) { ExpectInt(p, 1); }},
    {"changed and changed back", [](engine::IPrefs& p) { p.SetString("k", kLongText); },
     [](engine::IPrefs& p) {
         // The first write fills the buffer; going back to the saved value replaces that entry but
         // does not empty the buffer, so there is still something to commit.
         p.SetString("k", "other");
         p.SetString("k", kLongText);
     },
     true, [](const engine::IPrefs& p) { ExpectText(p, kLongText); }},
    {"same value after a delete", [](engine::IPrefs& p) { p.SetInt("k", 7); },
     [](engine::IPrefs& p) {
         // The delete is already buffered, so setting the saved 7 again must be buffered too;
         // skipped as unchanged, the key would be gone after the save.
         p.DeleteKey("k");
         p.SetInt("k", 7);
     },
     true, [](const engine::IPrefs& p) { ExpectInt(p, 7); }},
    {"same value after all deleted",
     [](engine::IPrefs& p) {
         p.SetString("k", kLongText);
         p.SetInt("j", 8);
     },
     [](engine::IPrefs& p) {
         // The same trap with DeleteAll: comparing with the last saved value alone would lose k.
         // Key j, not written again, checks that the clearing itself reaches the store.
         p.DeleteAll();
         p.SetString("k", kLongText);
     },
     true,
     [](const engine::IPrefs& p) {
         ExpectText(p, kLongText);
         EXPECT_FALSE(p.HasKey("j"));
     }},
};

class PrefsRewrites : public ::testing::TestWithParam<std::tuple<StoreKind, RewriteCase>> {
protected:
    void SetUp() override { _store = MakeStore(std::get<0>(GetParam())); }
    const RewriteCase& Case() const { return std::get<1>(GetParam()); }
    // HasUnsavedChanges is reached through BufferedPrefs, not IPrefs. Both stores must derive from
    // it; the reference cast throws std::bad_cast otherwise.
    bool Unsaved() { return dynamic_cast<engine::BufferedPrefs&>(_store->Prefs()).HasUnsavedChanges(); }
    std::unique_ptr<Store> _store;
};

TEST_P(PrefsRewrites, OnlyADifferentValueIsLeftToCommitAndItReachesTheFile) {
    Case().saved(_store->Prefs());
    // A second key, saved now and later set to the same 1, so that Unsaved also fails if an
    // unchanged neighbour gets buffered.
    _store->Prefs().SetInt("other", 1);
    ASSERT_TRUE(_store->Prefs().Save());
    // The rewrite must start from an empty buffer, or the check after it would say nothing about
    // the rewrite.
    ASSERT_FALSE(Unsaved());

    Case().rewrite(_store->Prefs());
    _store->Prefs().SetInt("other", 1);
    // For "same int" 7 over 7 leaves nothing and expects false; for "another int" 8 over 7 expects
    // true.
    EXPECT_EQ(Unsaved(), Case().buffers);
    {
        // In a block of its own so that the label ends here and does not appear on failures after
        // the reopen.
        SCOPED_TRACE("buffered");
        Case().expect(_store->Prefs());
    }
    // Must succeed even when there is nothing to commit.
    ASSERT_TRUE(_store->Prefs().Save());
    EXPECT_FALSE(Unsaved());
    _store->Reopen();
    SCOPED_TRACE("saved and reopened");
    Case().expect(_store->Prefs());
}

// Each of the 13 cases runs on both stores, which makes 26 tests named after store and case.
INSTANTIATE_TEST_SUITE_P(Stores, PrefsRewrites, ::testing::Combine(kStoreKinds, ::testing::ValuesIn(kRewriteCases)),
                         [](const auto& info) {
                             return engine::testing::CaseName(StoreName(std::get<0>(info.param)),
                                                              std::get<1>(info.param).name);
                         });

// What each typed read of the key "k" answers after a case's writes, with the defaults -1, -2.5
// and "default": a read of another type than the stored one answers its default.
struct TypedCase {
    const char* name;
    std::function<void(engine::IPrefs&)> write;
    // Kept apart from the reads, because a default alone cannot tell a missing key from one of
    // another type.
    bool has;
    int asInt;
    float asFloat;
    std::string asString;
    friend void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }
};

// No case stores a value equal to one of the defaults, so a default in the result means that the
// read did not match. "whole float" guards against 3.0 coming back as an int, and "key of another
// case" shows that K and k are different keys.
const TypedCase kTypedCases[] = {
    {"missing", [](engine::IPrefs&) {}, false, -1, -2.5f, "default"},
    {"int", [](engine::IPrefs& p) { p.SetInt("k", 7); }, true, 7, -2.5f, "default"},
    {"negative int", [](engine::IPrefs& p) { p.SetInt("k", -40); }, true, -40, -2.5f, "default"},
    {"zero int", [](engine::IPrefs& p) { p.SetInt("k", 0); }, true, 0, -2.5f, "default"},
    {"float", [](engine::IPrefs& p) { p.SetFloat("k", 1.5f); }, true, -1, 1.5f, "default"},
    {"whole float", [](engine::IPrefs& p) { p.SetFloat("k", 3.0f); }, true, -1, 3.0f, "default"},
    {"string", [](engine::IPrefs& p) { p.SetString("k", "12"); }, true, -1, -2.5f, "12"},
    {"empty string", [](engine::IPrefs& p) { p.SetString("k", ""); }, true, -1, -2.5f, ""},
    {"int overwritten by a string",
     [](engine::IPrefs& p) {
         // The last write decides the type; the earlier int must not be readable any more.
         p.SetInt("k", 7);
         p.SetString("k", "x");
     },
     true, -1, -2.5f, "x"},
    {"string overwritten by a float",
     [](engine::IPrefs& p) {
         p.SetString("k", "x");
         p.SetFloat("k", 0.25f);
     },
     true, -1, 0.25f, "default"},
    {"deleted",
     [](engine::IPrefs& p) {
         p.SetInt("k", 7);
         p.DeleteKey("k");
     },
     false, -1, -2.5f, "default"},
    {"deleted then set",
     [](engine::IPrefs& p) {
         // A buffered delete is replaced by the later write, also when that has another type.
         p.SetInt("k", 7);
         p.DeleteKey("k");
         p.SetString("k", "back");
     },
     true, -1, -2.5f, "back"},
    {"another key deleted",
     [](engine::IPrefs& p) {
         // Removing a neighbour must leave k as it was.
         p.SetInt("k", 7);
         p.SetInt("j", 8);
         p.DeleteKey("j");
     },
     true, 7, -2.5f, "default"},
    {"all deleted",
     [](engine::IPrefs& p) {
         p.SetInt("k", 7);
         p.SetInt("j", 8);
         p.DeleteAll();
     },
     false, -1, -2.5f, "default"},
    {"set after all deleted",
     [](engine::IPrefs& p) {
         // DeleteAll affects only what came before it, so the float written afterwards stays.
         p.SetInt("j", 8);
         p.DeleteAll();
         p.SetFloat("k", 4.5f);
     },
     true, -1, 4.5f, "default"},
    {"only another key", [](engine::IPrefs& p) { p.SetInt("j", 8); }, false, -1, -2.5f, "default"},
    {"key of another case", [](engine::IPrefs& p) { p.SetInt("K", 8); }, false, -1, -2.5f, "default"},
};

class PrefsTypedReads : public ::testing::TestWithParam<std::tuple<StoreKind, TypedCase>> {
protected:
    void SetUp() override { _store = MakeStore(std::get<0>(GetParam())); }
    const TypedCase& Case() const { return std::get<1>(GetParam()); }
    // Makes the same four reads at both stages; the argument labels a failure with the stage.
    void ExpectReads(const char* when) {
        engine::IPrefs& prefs = _store->Prefs();
        SCOPED_TRACE(when);
        EXPECT_EQ(prefs.HasKey("k"), Case().has);
        EXPECT_EQ(prefs.GetInt("k", -1), Case().asInt);
        // Exact comparison is fine here: the floats used, such as 0.25 and 4.5, are exact in
        // binary.
        EXPECT_EQ(prefs.GetFloat("k", -2.5f), Case().asFloat);
        EXPECT_EQ(prefs.GetString("k", "default"), Case().asString);
    }
    std::unique_ptr<Store> _store;
};

TEST_P(PrefsTypedReads, ReadsTheWrittenTypeOrTheDefaultBeforeAndAfterASave) {
    Case().write(_store->Prefs());
    ExpectReads("buffered");
    ASSERT_TRUE(_store->Prefs().Save());
    // The store may be a new object after this; ExpectReads asks for it again instead of keeping a
    // reference.
    _store->Reopen();
    ExpectReads("saved and reopened");
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefsTypedReads, ::testing::Combine(kStoreKinds, ::testing::ValuesIn(kTypedCases)),
                         [](const auto& info) {
                             return engine::testing::CaseName(StoreName(std::get<0>(info.param)),
                                                              std::get<1>(info.param).name);
                         });

TEST(MemoryPrefs, FailingSavesKeepTheBufferAndAreNotCounted) {
    engine::MemoryPrefs prefs;
    prefs.SetInt("a", 1);
    // Makes the memory store refuse saves, so callers can be tested against a failing save without
    // a locked file.
    prefs.SetFailSaves(true);
    EXPECT_FALSE(prefs.Save());
    // Only saves that succeed are counted, so the count is still 0 here and 1 after the second
    // try.
    EXPECT_EQ(prefs.SaveCount(), 0);
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    prefs.SetFailSaves(false);
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(prefs.SaveCount(), 1);
    // The value set before the failure is what the later save stores; it was not written again in
    // between.
    EXPECT_EQ(prefs.Saved().count("a"), 1u);
}

}  // namespace
