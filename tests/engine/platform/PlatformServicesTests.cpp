/*
 * Checks the services that stand between the game and the operating system: data folder, focus and
 * quit events, link opening, pings and the device description. Small helper classes set up real
 * outside state (a folder, an environment variable, a listening socket) and undo it in their
 * destructors. Where a call would reach beyond the process, a test passes its own launcher or
 * scripts the network's replies. Environment variables and signal handlers belong to the whole
 * process, so tests that change them put them back.
 */
#include "engine/core/Log.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Network.h"
#include "engine/platform/UrlOpener.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

namespace {

// A folder of its own for one test, removed with its content when the object goes out of scope.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "mowland-platform-XXXXXX").string();
        // mkdtemp replaces the six X characters in place and creates the folder, so it needs a
        // writable buffer and not a literal.
        _path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        // The owner's rights come back first, since a folder without write permission could not be
        // emptied. The error_code overloads keep the destructor from throwing.
        fs::permissions(_path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(_path, ec);
    }
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied before the change, because setenv may invalidate the pointer
        // that getenv returned. A null value means the variable is to be unset.
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals passed
    // here do.
    const char* _name;
    // Empty optional means the variable was not set before, which differs from set to an empty
    // text.
    std::optional<std::string> _old;
};

TEST(DataFolder, DefaultFollowsXdgThenHome) {
    std::string error;
    {
        // Each case has its own block, so its variables are restored before the next one starts.
        ScopedEnv xdg("XDG_DATA_HOME", "/x/data");
        EXPECT_EQ(engine::DataFolder::DefaultPath(error), fs::path("/x/data/mowland"));
    }
    {
        // A relative XDG path is passed over and the folder is built from HOME.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(engine::DataFolder::DefaultPath(error), fs::path("/home/player/.local/share/mowland"));
    }
    {
        // With neither variable there is no default: the path is empty and the error points to the
        // --data-dir option.
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", nullptr);
        EXPECT_TRUE(engine::DataFolder::DefaultPath(error).empty());
        EXPECT_NE(error.find("--data-dir"), std::string::npos);
    }
}

TEST(DataFolder, OpenCreatesTheFolderAndFilesRoundTrip) {
    TempDir temp;
    ScopedEnv xdg("XDG_DATA_HOME", temp.Path().c_str());
    engine::DataFolder folder;
    std::string error;
    // An empty path asks for the default folder, which the variable above has moved into the
    // temporary folder.
    ASSERT_TRUE(folder.Open({}, error)) << error;
    EXPECT_EQ(folder.Path(), temp.Path() / "mowland");
    EXPECT_TRUE(fs::is_directory(folder.Path()));

    ASSERT_TRUE(folder.WriteText("masks/island.txt", "first", error)) << error;
    // The second write replaces the whole text, and no file with the .tmp name may remain
    // afterwards. The masks subfolder is created on the way.
    ASSERT_TRUE(folder.WriteText("masks/island.txt", "second", error)) << error;
    std::string text;
    ASSERT_TRUE(folder.ReadText("masks/island.txt", text, error)) << error;
    EXPECT_EQ(text, "second");
    EXPECT_FALSE(fs::exists(folder.FilePath("masks/island.txt.tmp")));

    // The first append creates the file. The line ends come from the caller; AppendText adds none.
    ASSERT_TRUE(folder.AppendText("events.jsonl", "{\"a\":1}\n", error));
    ASSERT_TRUE(folder.AppendText("events.jsonl", "{\"b\":2}\n", error));
    ASSERT_TRUE(folder.ReadText("events.jsonl", text, error));
    EXPECT_EQ(text, "{\"a\":1}\n{\"b\":2}\n");
    ASSERT_TRUE(folder.Remove("events.jsonl", error));
    EXPECT_FALSE(folder.Exists("events.jsonl"));
}

TEST(DataFolder, NamesThatLeaveTheFolderAreRefused) {
    TempDir temp;
    engine::DataFolder folder;
    std::string error;
    ASSERT_TRUE(folder.Open(temp.Path() / "data", error)) << error;
    // Climbing names, an absolute one and an empty one are refused, and so is "./x", although it
    // would stay inside. FilePath answers an empty path for them.
    for (const char* name : {"../escape.txt", "/etc/passwd", "a/../../b", "", "./x"}) {
        EXPECT_TRUE(folder.FilePath(name).empty()) << name;
        EXPECT_FALSE(folder.WriteText(name, "x", error)) << name;
    }
    // The data folder is one level below the temporary one, so this is where "../escape.txt" would
    // have landed.
    EXPECT_FALSE(fs::exists(temp.Path() / "escape.txt"));
}

TEST(DataFolder, UnusableFolderIsAClearError) {
    TempDir temp;
    const fs::path file = temp.Path() / "plain-file";
    std::ofstream(file) << "x";
    engine::DataFolder folder;
    std::string error;
    // A plain file cannot have a subfolder, so creating this path fails for root too.
    EXPECT_FALSE(folder.Open(file / "sub", error));
    EXPECT_FALSE(folder.IsOpen());
    EXPECT_NE(error.find("is not usable"), std::string::npos) << error;
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;

    if (geteuid() != 0) {  // root writes anywhere
        const fs::path locked = temp.Path() / "locked";
        fs::create_directory(locked);
        // The owner may list and enter the folder but not write. It already exists, so the fault
        // shows only when a file is created in it.
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(folder.Open(locked, error));
        EXPECT_NE(error.find("cannot create files"), std::string::npos) << error;
    }
}

TEST(AppEvents, FocusAndPauseAreObservable) {
    engine::AppEvents events;
    std::vector<bool> focus;
    auto subscription = events.Focused().Subscribe([&](bool f) { focus.push_back(f); });
    events.SetFocused(false);
    events.SetFocused(false);  // no change, no report
    events.SetFocused(true);
    // The first true is the current state, delivered on subscribing; the repeated false adds no
    // entry.
    EXPECT_EQ(focus, (std::vector<bool>{true, false, true}));
    events.SetPaused(true);
    EXPECT_TRUE(events.Paused().Value());
    subscription.Dispose();
}

TEST(AppEvents, FirstQuitRequestWinsAndIsReportedOnce) {
    engine::AppEvents events;
    std::vector<engine::EQuitReason> reasons;
    auto subscription = events.OnQuitRequested().Subscribe([&](engine::EQuitReason r) { reasons.push_back(r); });
    EXPECT_FALSE(events.IsQuitRequested());
    events.RequestQuit(engine::EQuitReason::WindowClosed);
    // A later request neither reports again nor changes the reason.
    events.RequestQuit(engine::EQuitReason::Requested);
    EXPECT_EQ(reasons, (std::vector<engine::EQuitReason>{engine::EQuitReason::WindowClosed}));
    EXPECT_EQ(events.QuitReason(), engine::EQuitReason::WindowClosed);
    subscription.Dispose();
}

TEST(AppEvents, SigtermBecomesACleanQuitAtThePoll) {
    // Must come before the raise: without a handler SIGTERM would end the test process.
    engine::AppEvents::InstallSignalHandlers();
    engine::AppEvents events;
    // raise returns only after the handler has run in this thread, so the next check sees what the
    // handler alone did.
    std::raise(SIGTERM);
    EXPECT_FALSE(events.IsQuitRequested());  // nothing happens inside the handler
    events.PollSignals();
    EXPECT_EQ(events.QuitReason(), engine::EQuitReason::Terminate);

    // A new object, because the first keeps its Terminate reason and would ignore the interrupt.
    engine::AppEvents second;
    std::raise(SIGINT);
    second.PollSignals();
    EXPECT_EQ(second.QuitReason(), engine::EQuitReason::Interrupt);
    second.PollSignals();  // the flag is consumed
    engine::AppEvents third;
    third.PollSignals();
    EXPECT_FALSE(third.IsQuitRequested());
    // Puts an end to the handling, so that later tests and Ctrl-C are not affected.
    engine::AppEvents::RemoveSignalHandlers();
}

TEST(UrlOpener, HandsHttpLinksToXdgOpenAsOneArgument) {
    std::vector<std::vector<std::string>> launched;
    // Records the argument list instead of starting a program, and reports success.
    engine::UrlOpener opener([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    // The & and $( ) would mean something to a shell; the link must arrive unchanged as one
    // argument.
    const std::string url = "https://example.com/support?devname=a%20b&x=$(rm%20-rf)";
    EXPECT_TRUE(opener.OpenUrl(url));
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", url}));
}

TEST(UrlOpener, RefusesOtherSchemesAndMalformedLinks) {
    int launches = 0;
    // The comma expression counts the launch and answers true, so a link let through would show in
    // both the result and the count.
    engine::UrlOpener opener([&](const std::vector<std::string>&) { return ++launches, true; });
    engine::LogCapture log;
    // Besides other schemes the list has an option-like "-x", a link without a host, and links
    // with a space or a line break.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.c", "-x", "http://",
                            "https://exa mple.com", "https://a.com/\n", "", "ftp://example.com"}) {
        EXPECT_FALSE(opener.OpenUrl(url)) << url;
    }
    EXPECT_EQ(launches, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "refused"));
}

TEST(Network, ReachableByDefaultAndScriptable) {
    engine::Network network;
    EXPECT_TRUE(network.IsReachable());
    // With a scripted reply time the ping is done on return, with no wait.
    network.SetPingReplyMs(7);
    auto ping = network.Ping("8.8.8.8");
    EXPECT_TRUE(ping->IsDone());
    EXPECT_EQ(ping->Time(), 7);

    network.SetHoldPings(true);
    auto held = network.Ping("8.8.8.8");
    EXPECT_FALSE(held->IsDone());
    // The held ping was started while the network was reachable, but the state at completion
    // decides: it ends without a positive time.
    network.SetReachability(engine::ENetworkReachability::NotReachable);
    network.CompleteHeldPings();
    EXPECT_TRUE(held->IsDone());
    EXPECT_LE(held->Time(), 0);
    // Held and failed pings count as well as the answered one.
    EXPECT_EQ(network.PingCount(), 2);

    ScopedEnv offline("MOWLAND_OFFLINE", "1");
    EXPECT_FALSE(engine::Network::FromEnvironment().IsReachable());
}

// A listening loopback socket; closing it leaves a port nobody answers on.
class LoopbackListener {
public:
    LoopbackListener() {
        // The zeroed address has port 0, which asks the system for a free port; getsockname then
        // tells which one it chose.
        _fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // A failure at any point ends the chain and leaves the port at 0, which the tests assert
        // against. No accept is needed: the system completes connections to a listening socket by
        // itself.
        if (_fd >= 0 && ::bind(_fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(_fd, 4) == 0 &&
            ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            _port = ntohs(address.sin_port);
    }
    ~LoopbackListener() { Close(); }
    // May be called twice, as when a test closes early and the destructor follows. The port number
    // is kept, so Address still works.
    void Close() {
        if (_fd >= 0) ::close(_fd);
        _fd = -1;
    }
    int Port() const { return _port; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(_port); }

private:
    int _fd = -1;
    int _port = 0;
};

TEST(Network, APingTriesTheAddressAndFailsWithoutAnAnswer) {
    LoopbackListener listener;
    ASSERT_GT(listener.Port(), 0);
    engine::Network network;
    auto answered = network.Ping(listener.Address());
    // This ping makes a real connection and may finish later, so the test waits, for at most five
    // seconds.
    ASSERT_TRUE(answered->WaitFor(std::chrono::seconds(5)));
    EXPECT_GT(answered->Time(), 0);
    // An address that only looks like the listener's is not tried.
    for (const std::string& near : {listener.Address() + "x", listener.Address() + " ", " " + listener.Address(),
                                    "127.0.0.1:+" + std::to_string(listener.Port())}) {
        auto ping = network.Ping(near);
        ASSERT_TRUE(ping->WaitFor(std::chrono::seconds(5))) << near;
        EXPECT_LE(ping->Time(), 0) << near;
    }

    const std::string closed = listener.Address();
    listener.Close();
    // The port was just in use and nobody listens there now, so the connection is refused.
    auto refused = network.Ping(closed);
    ASSERT_TRUE(refused->WaitFor(std::chrono::seconds(5)));
    EXPECT_LE(refused->Time(), 0);

    // A missing, zero or too large port (the limit is 65535), a host name, a three-part address
    // and an IPv6 address all end as failed pings.
    for (const char* bad : {"", "localhost", "8.8.8.8:", "8.8.8.8:0", "8.8.8.8:99999", "1.2.3:53", "::1"}) {
        auto ping = network.Ping(bad);
        ASSERT_TRUE(ping->WaitFor(std::chrono::seconds(5))) << bad;
        EXPECT_LE(ping->Time(), 0) << bad;
    }
}

// The listener would answer, so a failure that is there at once, without waiting, shows that
// reachability is checked first.
TEST(Network, WithoutReachabilityAPingFailsAtOnceWithoutTrying) {
    LoopbackListener listener;
    ASSERT_GT(listener.Port(), 0);
    engine::Network network;
    network.SetReachability(engine::ENetworkReachability::NotReachable);
    auto ping = network.Ping(listener.Address());
    EXPECT_TRUE(ping->IsDone());
    EXPECT_LE(ping->Time(), 0);
}

TEST(DeviceInfo, DescribesThisMachine) {
    const engine::DeviceInfo info = engine::DeviceInfo::Current();
    EXPECT_FALSE(info.ModelName.empty());
    // rfind with position 0 can match only at the start, so 0 means that the text begins with
    // "Linux".
    EXPECT_EQ(info.OsVersion.rfind("Linux", 0), 0u) << info.OsVersion;
    EXPECT_EQ(info.AppVersion, engine::DeviceInfo::AppVersionText);
}

}  // namespace
