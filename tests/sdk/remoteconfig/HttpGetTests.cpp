/*
 * Runs the HTTP reader against a real server on the loopback interface, first alone and then as
 * the source of a LocalRemoteConfigClient. The server's handler reads status and body at each
 * request, so a test changes the next answer by assigning those fields between calls. The second
 * test takes a value through fetch, activate and read, pumping the main-thread queue in between,
 * and then serves a broken body to see the failure recorded.
 */
#include "sdk/remoteconfig/HttpGet.h"
#include "sdk/remoteconfig/LocalRemoteConfigClient.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/locator/engine_type_names.h"

#include "engine/rx/MainThreadDispatcher.h"
#include "tests/sdk/core/SdkFixture.h"

#include <httplib.h>

#include <thread>

namespace sdk {
namespace {

// A server on 127.0.0.1, on a port the system chooses, answering /values with what the test sets.
class LoopbackServer {
public:
    LoopbackServer() {
        _server.Get("/values", [this](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, "application/json");
        });
        port = _server.bind_to_any_port("127.0.0.1");
        // The port is bound before the thread starts, so Url() can be used as soon as the
        // constructor returns. The wait for is_running() below keeps a test from sending a
        // request, or the destructor from calling stop(), before the loop runs.
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::yield();
    }
    ~LoopbackServer() {
        // stop() makes listen_after_bind() return; without it the join would wait forever. The
        // join comes before the members are destroyed because the thread uses _server.
        _server.stop();
        _thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/values"; }

    int port = 0;
    int status = 200;
    std::string body;

private:
    httplib::Server _server;
    std::thread _thread;
};

TEST(HttpGet, TheBodyOfAnOkAnswerAndAReasonForAnythingElse) {
    LoopbackServer server;
    std::string reason;
    server.body = R"({"grassHrdMpl": 5})";
    EXPECT_EQ(HttpGetText(server.Url(), reason), server.body);

    server.status = 500;
    EXPECT_EQ(HttpGetText(server.Url(), reason), std::nullopt);
    EXPECT_EQ(reason, "the address answered HTTP 500");

    server.status = 200;
    // 2^20 + 10 is 1048586 bytes, ten over the limit of 1048576.
    server.body = std::string((1 << 20) + 10, 'x');
    EXPECT_EQ(HttpGetText(server.Url(), reason), std::nullopt);
    EXPECT_EQ(reason, "the answer is larger than 1 MiB");

    int closedPort = 0;
    {
        // The block's end stops this server, which leaves the number of a port that was just in
        // use and is now closed.
        LoopbackServer gone;
        closedPort = gone.port;
    }
    EXPECT_EQ(HttpGetText("http://127.0.0.1:" + std::to_string(closedPort) + "/values", reason), std::nullopt);
    EXPECT_NE(reason.find("could not be read"), std::string::npos) << reason;
    EXPECT_EQ(HttpGetText("file:///etc/passwd", reason), std::nullopt);
}

class LocalClientOverHttp : public testing::QuorlaneFixture {};

TEST_F(LocalClientOverHttp, AServedObjectBecomesTheRemoteValues) {
    LoopbackServer server;
    server.body = R"({"grassHrdMpl": 5})";
    const auto folder = std::filesystem::temp_directory_path() / ("remote_http_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    LocalRemoteConfigClient client(
        folder, Quorlane::ServiceLocator().Resolve<engine::rx::MainThreadDispatcher>(),
        [] { return std::chrono::system_clock::now(); }, server.Url(),
        [](const std::string& url, std::string& reason) { return HttpGetText(url, reason); });
    bool done = false;
    client.FetchAsync(std::chrono::seconds(0), [&](TaskResult) { done = true; });
    ASSERT_TRUE(pump.PumpUntil([&] { return done; }, 10));
    done = false;
    client.ActivateAsync([&](TaskResult, bool) { done = true; });
    ASSERT_TRUE(pump.PumpUntil([&] { return done; }, 10));
    EXPECT_EQ(client.GetValue("grassHrdMpl").StringValue, "5");
    server.body = "{oops";
    // Info() shows the failure without any pumping, so the source has been read by the time
    // FetchAsync returns. The completion captures nothing, so it may still be queued when the test
    // ends.
    client.FetchAsync(std::chrono::seconds(0), [](TaskResult) {});
    EXPECT_EQ(client.Info().LastFetchStatus, LastFetchStatus::Failure);
    EXPECT_NE(client.Info().LastFetchFailureReason.find("not JSON"), std::string::npos);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace sdk
