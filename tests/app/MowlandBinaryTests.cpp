// Runs the real mowland binary the way players and scripts do: flags, exit codes, the log file,
// signals, and a windowed frame written as PNG.

#include "engine/render/Image.h"
#include "tests/app/binary_run.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The binary sits in app/ beside the tests/ folder of the same build; MOWLAND_BIN overrides.
fs::path MowlandPath() {
    // An override is returned as given; SetUp checks that it exists before a test runs.
    if (const char* bin = std::getenv("MOWLAND_BIN")) return bin;
    // The link names the running test binary, so dropping the file name and then its folder gives
    // the build root: build/tests/x becomes build, then build/app/mowland.
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "mowland";
}

// A file that cannot be opened reads as an empty string instead of failing. The loops that poll
// the log rely on this, since they start before the run has created it.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What one finished run left behind. The exit code stays -1 until Wait fills it in.
struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Gives each test its own folder and starts mowland as a child process in it. Start and Wait are
// separate so that a test can act on a live run, such as sending it a signal; Run joins them for
// runs that end by themselves.
class MowlandBinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(MowlandPath())) << "build the mowland target first: " << MowlandPath();
        // The process id keeps test programs running at the same time out of each other's folders.
        // The name of a parameterised test contains a slash, so the path can be two levels deep
        // and needs create_directories.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _dir =
            fs::temp_directory_path() / (std::string("mowland_app_") + info->name() + "_" + std::to_string(getpid()));
        // An earlier process with the same id may have left a folder here; its files would
        // otherwise be taken for this run's.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    // Starts mowland with the arguments; stdout and stderr go to files in the test folder.
    pid_t Start(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
        // Each Start truncates the same two files, so two live runs must not both come from here.
        // The second-instance test sends its other run's output elsewhere for that reason.
        const std::string out = (_dir / "stdout").string(), err = (_dir / "stderr").string();
        const pid_t pid = fork();
        if (pid == 0) {
            int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // The redirected descriptors 1 and 2 survive execv, so whatever mowland prints lands
            // in the files.
            dup2(o, 1);
            dup2(e, 2);
            // putenv keeps the pointer instead of copying the text. The strings belong to the
            // caller's vector and last until execv, and only the child's environment changes, so
            // later tests see none of it.
            for (const std::string& kv : env) putenv(const_cast<char*>(kv.c_str()));
            const std::string bin = MowlandPath().string();
            // execv wants an array of char pointers that begins with the program's name and ends
            // with a null pointer. The array only borrows the text, so bin and args must outlive
            // the call.
            std::vector<char*> argv{const_cast<char*>(bin.c_str())};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(bin.c_str(), argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and buffered output
            // that the child inherited from the test program, which would otherwise run or be
            // printed twice.
            _exit(127);
        }
        return pid;
    }

    // Blocks until the child ends and only then reads its output, so the text is complete. Call it
    // once for each started pid, because waitpid reaps the child.
    Result Wait(pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        Result r;
        // A death by signal is reported the shell's way: SIGTERM is 15, so a run killed by it
        // gives 143. An expected 0 therefore also proves that the run handled the signal itself.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.out = ReadFile(_dir / "stdout");
        r.err = ReadFile(_dir / "stderr");
        return r;
    }

    Result Run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
        return Wait(Start(args, env));
    }

    // The fixture names this folder but does not create it, so a test can check that a refused run
    // never made it.
    std::string DataDir() const { return (_dir / "data").string(); }

    fs::path _dir;
};

// Whether headless runs wait for the frame rate is the frame loop's test (TimeTest); how fast
// they run is the benchmarks' business.
TEST_F(MowlandBinaryTest, HeadlessSixHundredFramesExitsCleanly) {
    const Result r = Run({"--headless", "--frames", "600", "--data-dir", DataDir()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The log lives in the data folder, not in the captured stdout or stderr.
    const std::string log = ReadFile(fs::path(DataDir()) / "mowland.log");
    EXPECT_NE(log.find("stopped after 600 frames"), std::string::npos) << log;
}

// One wrong command line and the text its error must contain. gtest finds PrintTo through the type
// and uses it to show the command line when a case fails.
struct BadFlags {
    std::vector<std::string> args;
    std::string message;
    friend void PrintTo(const BadFlags& c, std::ostream* os) {
        *os << "mowland";
        for (const std::string& arg : c.args) *os << ' ' << arg;
    }
};

class MowlandBadFlagsTest : public MowlandBinaryTest, public ::testing::WithParamInterface<BadFlags> {};

TEST_P(MowlandBadFlagsTest, ExitsWithUsageErrorAndSaysWhy) {
    const Result r = Run(GetParam().args);
    // A command line that cannot be understood ends with 2, while a start that fails later, on the
    // data folder or the input script, ends with 1.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Usage: mowland"), std::string::npos);
}

// The cases cover unknown flags, missing values, values out of range or only partly numeric, and a
// value given to a flag that takes none. The case with --draw-last 0 also passes --frames, so that
// the complaint is about the number and not about the missing companion flag.
INSTANTIATE_TEST_SUITE_P(
    Flags, MowlandBadFlagsTest,
    ::testing::Values(BadFlags{{"--bogus"}, "unknown flag --bogus"},
                      BadFlags{{"--headless", "--frames"}, "--frames needs a value"},
                      BadFlags{{"--frames", "abc"}, "--frames expects a whole number"},
                      BadFlags{{"--frames", "0"}, "--frames expects a whole number"},
                      BadFlags{{"--frames=12x"}, "--frames expects a whole number"},
                      BadFlags{{"--seed", "-1"}, "--seed expects a whole number"},
                      BadFlags{{"--log-level", "loud"}, "--log-level expects debug, info, warning or error"},
                      BadFlags{{"--headless=yes"}, "--headless takes no value"},
                      BadFlags{{"--consent", "maybe"}, "--consent expects accept, reject or ask, not 'maybe'"},
                      BadFlags{{"--consent"}, "--consent needs a value"},
                      BadFlags{{"--antialias", "fxaa"}, "--antialias expects off, edges or msaa, not 'fxaa'"},
                      BadFlags{{"--frames", "9", "--draw-last", "0"}, "--draw-last expects a whole number"},
                      BadFlags{{"--draw-last", "2"}, "--draw-last needs --frames"}),
    [](const auto& info) {
        // gtest needs a unique name made of letters, digits and underscores for each case, so the
        // joined arguments go through CaseName first.
        std::string args;
        for (const std::string& arg : info.param.args) args += arg + ' ';
        return engine::testing::CaseName(args);
    });

// Help that was asked for goes to stdout with code 0; the usage text after a bad flag goes to
// stderr with code 2.
TEST_F(MowlandBinaryTest, HelpPrintsUsageAndExitsZero) {
    const Result r = Run({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("--headless"), std::string::npos);
    EXPECT_NE(r.out.find("--input FILE"), std::string::npos);
}

TEST_F(MowlandBinaryTest, UnusableDataFolderIsAClearErrorBeforeAnythingRuns) {
    // A folder cannot be created beneath a regular file, whatever the user's rights, so this fails
    // for root as well, where a permission-based setup would not.
    std::ofstream(_dir / "plainfile") << "x";
    const Result r = Run({"--headless", "--frames", "5", "--data-dir", (_dir / "plainfile" / "data").string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("mowland: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("plainfile"), std::string::npos) << r.err;
}

TEST_F(MowlandBinaryTest, BadInputScriptStopsBeforeTheGameStarts) {
    std::ofstream(_dir / "input.jsonl") << "{\"frame\": 1, \"key\": \"Left\", \"down\": true}\n"
                                           "{\"frame\": 2, \"pointer\": \"press\", \"x\": 1, \"y\": 2}\n";
    const Result r =
        Run({"--headless", "--frames", "5", "--data-dir", DataDir(), "--input", (_dir / "input.jsonl").string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
    // Nothing is left in the data folder the run would have used.
    EXPECT_FALSE(fs::exists(DataDir())) << r.err;
}

TEST_F(MowlandBinaryTest, AnUnreadableInputScriptSaysWhy) {
    // On Linux a folder can be opened for reading and fails only at the read, so the two cases
    // meet the error at different points.
    fs::create_directories(_dir / "folder.jsonl");
    const struct {
        fs::path file;
        const char* why;
    } cases[] = {{_dir / "missing.jsonl", "No such file or directory"}, {_dir / "folder.jsonl", "Is a directory"}};
    for (const auto& c : cases) {
        const Result r = Run({"--headless", "--frames", "5", "--data-dir", DataDir(), "--input", c.file.string()});
        EXPECT_EQ(r.exitCode, 1) << c.file;
        EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.file.string()), std::string::npos) << r.err;
        // Checked in each round, so the second case also starts without a data folder.
        EXPECT_FALSE(fs::exists(DataDir())) << c.file;
    }
}

TEST_F(MowlandBinaryTest, AFailedStartLeavesAnExistingDataFolderAsItWas) {
    fs::create_directories(DataDir());
    // Stands in for the log of an earlier run, which a start that fails must neither truncate nor
    // append to.
    std::ofstream(fs::path(DataDir()) / "mowland.log") << "the last run's log\n";
    const Result r = Run({"--headless", "--frames", "5", "--data-dir", DataDir(), "--input", "/no/such/script"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(ReadFile(fs::path(DataDir()) / "mowland.log"), "the last run's log\n");
    // Comparing the whole set of names also catches any new file, such as a lock or a store, that
    // the failed start left beside the log.
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(DataDir())) names.insert(e.path().filename().string());
    EXPECT_EQ(names, std::set<std::string>{"mowland.log"});
}

// The hay of each grass type a run's save says is lying in the world or carried.
std::map<int, int> SavedSpawnedHays(const fs::path& store) {
    // The save holds two parallel arrays, and entries with a zero count are left out: Keys
    // [100,101] with Values [9,0] give {100: 9}. A missing store or row fails the test, while text
    // that is not a JSON object gives an empty map.
    std::map<int, int> hays;
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    // Each step runs only if the one before it succeeded. The store is opened read-only, so a
    // missing file is an error instead of being created empty.
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT CAST(value AS TEXT) FROM prefs WHERE key = 'GameProfile_SpawnedHays'", -1,
                           &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // With exceptions turned off, bad text gives a discarded value, which is not an object and
        // so falls through the check below.
        const auto json = nlohmann::json::parse(text ? text : "", nullptr, false);
        if (json.is_object() && json["Keys"].is_array() && json["Values"].is_array())
            for (std::size_t i = 0; i < json["Keys"].size() && i < json["Values"].size(); ++i)
                if (json["Values"][i].get<int>() != 0) hays[json["Keys"][i].get<int>()] = json["Values"][i].get<int>();
    } else {
        ADD_FAILURE() << "no saved SpawnedHays in " << store;
    }
    // The statement has to go first, since sqlite3_close refuses a connection that still has one
    // open. Both calls accept the null pointers left when an earlier step failed.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return hays;
}

TEST_F(MowlandBinaryTest, GoodInputScriptIsReplayed) {
    // Once the island is ready, a drag up on the stick drives the hero from the bridge into the
    // grass, where it cuts hay.
    std::ofstream(_dir / "input.jsonl") << "{\"frame\": 420, \"pointer\": \"down\", \"x\": 270, \"y\": 700}\n"
                                           "{\"frame\": 421, \"pointer\": \"move\", \"x\": 270, \"y\": 620}\n"
                                           "{\"frame\": 600, \"pointer\": \"up\", \"x\": 270, \"y\": 620}\n";
    // The stick is pulled 80 pixels up (y from 700 to 620) at frame 421 and let go at 600, so the
    // hero walks for about 180 frames and the run ends 60 frames later.
    const Result r =
        Run({"--headless", "--frames", "660", "--data-dir", DataDir(), "--input", (_dir / "input.jsonl").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("Replaying 3 scripted input events"), std::string::npos) << r.err;
    // Nine Green hay (grass type 100) cut; the run is deterministic.
    EXPECT_EQ(SavedSpawnedHays(fs::path(DataDir()) / "prefs.sqlite3"), (std::map<int, int>{{100, 9}}));

    // The same run without the script cuts nothing.
    const std::string still = (_dir / "still").string();
    // A folder of its own keeps this run from loading the first one's save, in which the hay is
    // already cut.
    ASSERT_EQ(Run({"--headless", "--frames", "660", "--data-dir", still}).exitCode, 0);
    EXPECT_TRUE(SavedSpawnedHays(fs::path(still) / "prefs.sqlite3").empty());
}

TEST_F(MowlandBinaryTest, HeadlessIgnoresScreenshotAndSaysSo) {
    const Result r =
        Run({"--headless", "--frames", "3", "--data-dir", DataDir(), "--screenshot", (_dir / "s.png").string()});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.err.find("--screenshot is ignored"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(_dir / "s.png"));
}

// The parameter is the number of the signal to send.
class MowlandSignalTest : public MowlandBinaryTest, public ::testing::WithParamInterface<int> {};

// Without --frames a headless run goes on until told; a signal must end it as a clean quit.
TEST_P(MowlandSignalTest, SignalQuitsCleanly) {
    const pid_t pid = Start({"--headless", "--data-dir", DataDir()});
    const fs::path log = fs::path(DataDir()) / "mowland.log";
    // Waits for the process to be up (its first log line), not for any amount of game time.
    for (int i = 0; i < 500 && ReadFile(log).find("Mowland starting") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Gives the process a little more time after its first log line before the signal is sent.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(pid, GetParam());
    const Result r = Wait(pid);
    // Zero and not 128 plus the signal's number: the run ended by itself after catching the
    // signal.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(ReadFile(log).find("stopped after"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, MowlandSignalTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP), [](const auto& info) {
    return info.param == SIGINT ? "SIGINT" : info.param == SIGTERM ? "SIGTERM" : "SIGHUP";
});

// Waits for a started run to be up: its first log line (not any amount of game time).
void WaitForStart(const fs::path& log) {
    // Gives up after 500 waits of 10 ms, about 5 seconds, without reporting it; the caller's own
    // checks then fail.
    for (int i = 0; i < 500 && ReadFile(log).find("Mowland starting") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Waits until the run's store holds a saved profile.
bool WaitForSavedProfile(const fs::path& store) {
    // Tries for about 10 seconds. Each round opens a new read-only connection, so the test never
    // creates the store itself and holds nothing between rounds.
    for (int i = 0; i < 1000; ++i) {
        sqlite3* db = nullptr;
        bool found = false;
        if (fs::exists(store) && sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            // While the run has not made the table yet, preparing fails and leaves the statement
            // null, which counts as not found.
            sqlite3_prepare_v2(db, "SELECT 1 FROM prefs WHERE key = 'GameProfile_LevelNumber'", -1, &s, nullptr);
            found = s && sqlite3_step(s) == SQLITE_ROW;
            sqlite3_finalize(s);
        }
        // Runs after a failed open too, since SQLite may hand back a connection even then; a null
        // one is ignored.
        sqlite3_close(db);
        if (found) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Another process (here the test) holding the store with an exclusive transaction.
class HeldStore {
public:
    // Makes the table and a row of 145 coins if needed, then takes the lock. The first two
    // statements commit on their own, so the coins are stored before the exclusive transaction
    // begins. The busy timeout lets each statement wait up to 5 seconds for another process's
    // write to finish.
    explicit HeldStore(const fs::path& file) {
        sqlite3_open(file.c_str(), &_db);
        sqlite3_busy_timeout(_db, 5000);
        sqlite3_exec(_db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)", nullptr,
                     nullptr, nullptr);
        sqlite3_exec(_db, "INSERT OR REPLACE INTO prefs VALUES('GameProfile_SoftCurrency', 'string', '145')", nullptr,
                     nullptr, nullptr);
        // Tests must assert this flag before relying on the lock; the constructor itself reports
        // no failure.
        held = sqlite3_exec(_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~HeldStore() { Release(); }
    // Can be called early and again by the destructor: the null pointer marks the store as already
    // let go. Nothing is written inside the transaction, so the commit only drops the lock.
    void Release() {
        if (!_db) return;
        sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(_db);
        _db = nullptr;
    }
    bool held = false;

private:
    sqlite3* _db = nullptr;
};

// Whether the process has a handler of its own for the signal (its SigCgt mask).
bool CatchesSignal(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    // The mask is hexadecimal with signal n at bit n-1: SIGTERM is 15, so its bit is 14 and a mask
    // of 4000 gives 1. The number starts after the seven characters of the label, and stoull skips
    // the tab. A process that is gone has no status file and gives false.
    while (std::getline(status, line))
        if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

TEST_F(MowlandBinaryTest, ASignalDuringALongScriptParseIsHeldAndEndsTheRunCleanly) {
    {
        // The inner block closes the script, and so writes out its last lines, before the run
        // starts reading it.
        std::ofstream script(_dir / "long.jsonl");
        // So many lines keep the parser busy long enough for the signal to arrive while it is
        // still working.
        for (int i = 1; i <= 300000; ++i) script << "{\"frame\": " << i << ", \"key\": \"Left\", \"down\": true}\n";
    }
    const pid_t pid = Start({"--headless", "--data-dir", DataDir(), "--input", (_dir / "long.jsonl").string()});
    // Up to 10 s: a sanitizer build on a busy machine can take over a second to get there.
    for (int i = 0; i < 10000 && !CatchesSignal(pid, SIGTERM); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // A signal sent before the handler is in place would kill the process by default and give 143,
    // so the test must not go on without it.
    ASSERT_TRUE(CatchesSignal(pid, SIGTERM));
    kill(pid, SIGTERM);
    const Result r = Wait(pid);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string log = ReadFile(fs::path(DataDir()) / "mowland.log");
    EXPECT_NE(log.find("Quitting: SIGTERM"), std::string::npos) << log;
    EXPECT_NE(log.find("stopped after"), std::string::npos) << log;
}

TEST_F(MowlandBinaryTest, ASecondInstanceOnTheSameDataFolderIsRefused) {
    const pid_t first = Start({"--headless", "--data-dir", DataDir()});
    const fs::path log = fs::path(DataDir()) / "mowland.log";
    // The first run must be up and own the folder before the second one tries, or the two would
    // race for it.
    WaitForStart(log);
    const fs::path otherOut = _dir / "second";
    fs::create_directories(otherOut);
    // Uses the helper with an output file of its own, because Start would truncate the stdout and
    // stderr files the first run is still writing.
    const int code =
        mowland_test::RunMowland({"--headless", "--frames", "5", "--data-dir", DataDir()}, otherOut / "output");
    EXPECT_EQ(code, 1);
    EXPECT_NE(ReadFile(otherOut / "output").find("another Mowland is already running"), std::string::npos)
        << ReadFile(otherOut / "output");
    // The first run's log and lock are its own still.
    EXPECT_TRUE(fs::exists(fs::path(DataDir()) / "mowland.lock"));
    // The first run has no frame limit, so it must be ended here before the folder can be tried
    // again.
    kill(first, SIGTERM);
    const Result r = Wait(first);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(ReadFile(log).find("stopped after"), std::string::npos);
    // Once the first is gone the folder is free again.
    EXPECT_EQ(mowland_test::RunMowland({"--headless", "--frames", "5", "--data-dir", DataDir()}, otherOut / "again"), 0)
        << ReadFile(otherOut / "again");
}

TEST_F(MowlandBinaryTest, AStoreLockedThroughTheStartIsNotPlayedOver) {
    fs::create_directories(DataDir());
    const fs::path store = fs::path(DataDir()) / "prefs.sqlite3";
    // The lock is taken before mowland starts and kept until its run is over, so no wait inside
    // the game can outlast it.
    HeldStore held(store);
    ASSERT_TRUE(held.held);
    const Result r = Run({"--headless", "--frames", "5", "--data-dir", DataDir()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot be opened"), std::string::npos) << r.err;
    // Let go before reading back, as the exclusive lock could keep the new connection out.
    held.Release();
    // The saved coins are untouched.
    sqlite3* db = nullptr;
    sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'GameProfile_SoftCurrency'", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    // The text belongs to the statement and is gone once that is finalized, so it is copied into a
    // string here.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))), "145");
    sqlite3_finalize(s);
    sqlite3_close(db);
}

TEST_F(MowlandBinaryTest, ARunWhoseSavesFailExitsWithTheUnsavedCode) {
    const pid_t pid = Start({"--headless", "--data-dir", DataDir()});
    const fs::path store = fs::path(DataDir()) / "prefs.sqlite3";
    // A saved profile shows that the run got past opening its store, so the lock below hits its
    // later saves and not its start.
    ASSERT_TRUE(WaitForSavedProfile(store));
    {
        // The lock must outlast Wait: the block ends only after the process has exited, so the
        // saving done on quitting finds the store held.
        HeldStore held(store);
        ASSERT_TRUE(held.held);
        kill(pid, SIGTERM);
        const Result r = Wait(pid);
        // Code 4 sets a quit with lost progress apart from a failed start (1) and a bad command
        // line (2).
        EXPECT_EQ(r.exitCode, 4) << r.err;
        EXPECT_NE(r.err.find("progress was not saved"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Your progress could not be saved"), std::string::npos) << r.err;
    }
}

// Frames nobody sees need not be drawn: the island's picture is the same byte for byte.
TEST_F(MowlandBinaryTest, DrawingOnlyTheLastFramesGivesTheWholeRunsPicture) {
    std::vector<std::string> env;
    if (!std::getenv("DISPLAY")) env.push_back("SDL_VIDEODRIVER=offscreen");
    std::vector<std::string> pictures;
    // The empty string is the run that draws all its frames and the second passes --draw-last 2.
    // The text also goes into the file names, giving island.png and island2.png, and into the data
    // folders, so neither run loads the other's save.
    for (const char* last : {"", "2"}) {
        const fs::path png = _dir / (std::string("island") + last + ".png");
        const fs::path data = _dir / (std::string("data") + last);
        // The fixed step and the shared seed make the two runs play out alike; without them the
        // pictures could differ for reasons other than the drawing.
        std::vector<std::string> args = {"--fixed-step", "--frames",     "200",       "--seed",
                                         "17",           "--consent",    "accept",    "--data-dir",
                                         data.string(),  "--screenshot", png.string()};
        if (*last) args.insert(args.end(), {"--draw-last", last});
        const Result r = Run(args, env);
        // A machine that cannot open a window or GL context skips the test; any other failure goes
        // on to the assertion below.
        if (r.exitCode == 1 && r.err.find("cannot") != std::string::npos) GTEST_SKIP() << "no GL here: " << r.err;
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::ifstream in(png, std::ios::binary);
        pictures.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Two missing or empty files would compare equal, so the first picture must have real content.
    ASSERT_GT(pictures[0].size(), 1000u);
    // Compared with == inside EXPECT_TRUE so that a failure does not print two whole PNG files.
    EXPECT_TRUE(pictures[0] == pictures[1]) << "the picture changed when only the last frames were drawn";
}

// Windowed through SDL's offscreen driver (or the display when there is one).
TEST_F(MowlandBinaryTest, WindowedScreenshotShowsTheSplash) {
    std::vector<std::string> env;
    if (!std::getenv("DISPLAY")) env.push_back("SDL_VIDEODRIVER=offscreen");
    const fs::path png = _dir / "frame.png";
    const Result r = Run({"--frames", "10", "--data-dir", DataDir(), "--screenshot", png.string()}, env);
    if (r.exitCode == 1 && r.err.find("cannot") != std::string::npos) GTEST_SKIP() << "no GL here: " << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string error;
    const engine::Image image = engine::Image::LoadPng(png.string(), error);
    ASSERT_FALSE(image.Empty()) << error;
    EXPECT_EQ(image.Width(), 540);
    EXPECT_EQ(image.Height(), 960);
    // The splash card: sky at the top, green ground at the bottom (right way up), a light title.
    const engine::Color32 top = image.GetPixel(10, 10), bottom = image.GetPixel(10, 950);
    EXPECT_GT(top.b, top.g);
    EXPECT_GT(bottom.g, bottom.b);
    std::set<uint32_t> colours;
    // Every fourth pixel in both directions, 135 by 240 samples, is enough to tell a drawn card
    // from a flat fill.
    for (int y = 0; y < image.Height(); y += 4)
        for (int x = 0; x < image.Width(); x += 4) {
            const auto c = image.GetPixel(x, y);
            // Packs the channels into one number so the set can count distinct colours: red 1,
            // green 2, blue 3 becomes 0x010203.
            colours.insert(c.r << 16 | c.g << 8 | c.b);
        }
    EXPECT_GT(colours.size(), 5u);
    int white = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const auto c = image.GetPixel(x, y);
            // Adds 1 for each light pixel. The blue limit is lower than the others, so a slightly
            // warm white such as 255, 250, 200 still counts as part of the title.
            white += c.r > 220 && c.g > 220 && c.b > 180;
        }
    EXPECT_GT(white, 200);
}

}  // namespace
