// The desktop watchdog on a fake clock: the check runs on a thread of the test's while the test's
// own (main) thread waits, so the stack taken is the main thread's.

#include "sdk/services/AnrCheckerData.h"
#include "sdk/services/AnrCheckerDesktop.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

namespace sdk {
namespace {

using namespace std::chrono_literals;

// Steps the desktop watchdog by hand over a clock that moves only when a test advances it, so
// timeouts are exact and nothing sleeps. Make starts a watchdog without its own thread, a test
// moves the clock and beats or stays silent, and CheckFromWatchdogThread runs one check on a
// helper thread while the main thread waits. The callbacks collect the reports and false alarms,
// and a report file in a temporary folder stands for what a killed run leaves behind. The last
// test uses the real thread instead.
class FakeClock {
public:
    std::chrono::steady_clock::time_point Now() const {
        return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(_now.load()));
    }
    // Converts milliseconds to the steady clock's own ticks before adding, since the counter holds
    // raw ticks.
    void Advance(std::chrono::milliseconds ms) { _now += std::chrono::steady_clock::duration(ms).count(); }

private:
    // Atomic because the check thread reads it as well as the test. It starts at one hour, so no
    // reading is the zero time point.
    std::atomic<std::chrono::steady_clock::rep> _now{std::chrono::steady_clock::duration(1h).count()};
};

class DesktopWatchdogTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        // The process id keeps test programs running at the same time out of each other's folders.
        // Leftovers under the same id are removed next.
        folder = std::filesystem::temp_directory_path() / ("anr_desktop_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
    }
    void TearDown() override {
        // Destroyed here, ahead of the members its callbacks write to. Left to the fixture's
        // destructor, the vectors and the mutex would go first, being declared after it.
        watchdog.reset();
        std::filesystem::remove_all(folder);
        engine::Log::SetConsole(true);
    }

    void Make(int maxLines = 3) {
        AnrCheckerDesktop::Host host;
        host.dataFolder = folder;
        host.now = [this] { return clock.Now(); };
        // No background thread, so a check happens only when a test asks for one.
        host.runThread = false;
        watchdog = std::make_unique<AnrCheckerDesktop>(
            1500, 2000, 800, 1, true, true, false, maxLines,
            [this](const std::string& text) {
                // The callbacks can run on the helper thread, so the lists are filled under the
                // lock.
                std::lock_guard lock(mutex);
                possible.push_back(text);
            },
            [this](const std::string& text) {
                std::lock_guard lock(mutex);
                falseAlarms.push_back(text);
            },
            host);
        watchdog->start();
    }

    // One watchdog step, off the main thread, as the watchdog's own thread runs it.
    void CheckFromWatchdogThread() {
        std::thread check([this] { watchdog->CheckNow(); });
        // The join holds the main thread in place while its stack is taken. It also makes the
        // callbacks' writes visible, so tests read the lists without locking.
        check.join();
    }

    std::filesystem::path ReportFile() const { return folder / AnrCheckerDesktop::ReportFileName; }

    FakeClock clock;
    std::filesystem::path folder;
    std::unique_ptr<AnrCheckerDesktop> watchdog;
    std::mutex mutex;
    std::vector<std::string> possible;
    std::vector<std::string> falseAlarms;
};

TEST_F(DesktopWatchdogTest, BeatsInTimeGiveNoReport) {
    Make();
    for (int i = 0; i < 10; ++i) {
        // Each gap of 1500 ms is under the 2000 ms limit, but ten of them add up to 15000 ms, so a
        // beat that failed to restart the count would give a report.
        clock.Advance(1500ms);
        watchdog->Beat();
        CheckFromWatchdogThread();
    }
    EXPECT_TRUE(possible.empty());
    EXPECT_FALSE(std::filesystem::exists(ReportFile()));
}

TEST_F(DesktopWatchdogTest, AStallGivesAReportWithTheMainThreadsFramesAndTheNextBeatAFalseAlarm) {
    // The limit is raised from 3 to 64 lines so that the frame inside the test program is not cut
    // off below the waiting calls.
    Make(64);
    // The limit itself counts as a stall: 1999 ms of silence gives nothing, and one more
    // millisecond gives the report.
    clock.Advance(1999ms);
    CheckFromWatchdogThread();
    EXPECT_TRUE(possible.empty());

    clock.Advance(1ms);
    CheckFromWatchdogThread();
    ASSERT_EQ(possible.size(), 1u);
    std::string error;
    auto report = AnrCheckerData::Parse(possible[0], error);
    ASSERT_TRUE(report) << error;
    EXPECT_EQ(report->title, "Application Not Responding");
    EXPECT_FALSE(report->device.empty());
    ASSERT_EQ(report->callstacks.size(), 1u);
    EXPECT_EQ(report->GetTitle(), "main");
    // The main thread waits in this test's body: a frame of the test program is on its stack.
    bool inTestProgram = false;
    // Looks for the test program's name in each frame's file, so the check depends on the binary
    // being called sdk_services_tests.
    for (const auto& frame : report->callstacks[0].stack)
        inTestProgram = inTestProgram || frame.file.find("sdk_services_tests") != std::string::npos;
    EXPECT_TRUE(inTestProgram) << report->GetStackTrace();
    EXPECT_TRUE(std::filesystem::exists(ReportFile()));

    // Still silent: the stall is reported once.
    clock.Advance(5000ms);
    // Silence now totals 7000 ms, well past a second timeout, and the count must stay at one.
    CheckFromWatchdogThread();
    EXPECT_EQ(possible.size(), 1u);
    EXPECT_TRUE(falseAlarms.empty());

    watchdog->Beat();
    CheckFromWatchdogThread();
    ASSERT_EQ(falseAlarms.size(), 1u);
    // The false alarm repeats the original report text, so a receiver can match the two, and the
    // file goes with it.
    EXPECT_EQ(falseAlarms[0], possible[0]);
    EXPECT_FALSE(std::filesystem::exists(ReportFile()));
}

TEST_F(DesktopWatchdogTest, TheStackKeepsAtMostTheSetNumberOfLines) {
    Make(2);
    clock.Advance(2500ms);
    CheckFromWatchdogThread();
    ASSERT_EQ(possible.size(), 1u);
    std::string error;
    EXPECT_EQ(AnrCheckerData::Parse(possible[0], error)->callstacks.at(0).stack.size(), 2u);
}

TEST_F(DesktopWatchdogTest, ATestReportDoesNotNeedAStall) {
    Make();
    // Only requests the report; the next check delivers it although the clock has not moved.
    watchdog->generateTestAnr();
    CheckFromWatchdogThread();
    ASSERT_EQ(possible.size(), 1u);
    std::string error;
    EXPECT_EQ(AnrCheckerData::Parse(possible[0], error)->title, "Test ANR");
    clock.Advance(100ms);
    // A test report is closed like a real one: a beat followed by a check gives the false alarm.
    watchdog->Beat();
    CheckFromWatchdogThread();
    EXPECT_EQ(falseAlarms.size(), 1u);
}

TEST_F(DesktopWatchdogTest, AReportLeftByAKilledRunIsHandedOutOnce) {
    Make();
    clock.Advance(3000ms);
    CheckFromWatchdogThread();
    ASSERT_EQ(possible.size(), 1u);
    const std::string left = possible[0];
    // The run dies here: no stop, no false alarm. The file outlives the object only when the
    // object is not stopped, so copy it aside and put it back as the killed run left it.
    const std::string kept = [&] {
        std::ifstream in(ReportFile());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    watchdog.reset();
    // Destroying the watchdog may have taken the folder with it, and an output stream does not
    // create directories.
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next watchdog starts.
    std::ofstream(ReportFile()) << kept;

    Make();
    EXPECT_EQ(watchdog->getCashedStackTrace(), left);
    // Picking up the old report deletes its file, so the third watchdog below finds nothing and
    // returns an empty text.
    EXPECT_FALSE(std::filesystem::exists(ReportFile()));
    watchdog.reset();
    Make();
    EXPECT_EQ(watchdog->getCashedStackTrace(), "");
}

TEST_F(DesktopWatchdogTest, ACleanStopRemovesTheReport) {
    Make();
    clock.Advance(3000ms);
    CheckFromWatchdogThread();
    ASSERT_TRUE(std::filesystem::exists(ReportFile()));
    // An orderly stop removes the pending report even though no beat ended the stall, so the next
    // run does not take it for a kill.
    watchdog->stop();
    EXPECT_FALSE(std::filesystem::exists(ReportFile()));
}

TEST(DesktopWatchdogThread, StartsAndJoinsOnStop) {
    // Runs on a default host with null callbacks, checking every 10 ms, to show that stop ends the
    // watchdog's own thread.
    AnrCheckerDesktop watchdog(10, 2000, 800, 1, true, true, false, 3, nullptr, nullptr, {});
    watchdog.start();
    EXPECT_TRUE(watchdog.IsRunning());
    watchdog.Beat();
    watchdog.stop();
    EXPECT_FALSE(watchdog.IsRunning());
}

}  // namespace
}  // namespace sdk
