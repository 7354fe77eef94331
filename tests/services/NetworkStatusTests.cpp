// The network status monitor on the fake clock: the plain mirror of the platform's reachability
// and the ping mode's verdicts, with a scripted pinger.

#include "engine/rx/RxFrameDriver.h"
#include "services/NetworkStatusManager.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/ScriptedPinger.h"

#include <gtest/gtest.h>

#include <memory>

namespace game {
namespace {

using engine::ENetworkReachability;

// Runs the manager on a clock that moves 0.1 s a frame, with short round timings: a status update
// each second, a ping every 2 s while connected and every 0.5 s while not, and three failed pings
// for a disconnection. The times in the tests are chosen just before or just after these points,
// so changing a timing here means changing them too.
class NetworkStatus : public ::testing::Test {
protected:
    NetworkStatus() {
        pump.Clock().SetStep(0.1);
        timings.CheckNetReachabilityDelay = 1.0f;
        timings.PingInterval = 2.0f;
        timings.DisconnectedPingInterval = 0.5f;
        timings.PingTryCountToDisconnect = 3.0f;
    }
    ~NetworkStatus() override {
        // A test that never called Start has no manager to dispose.
        if (manager) manager->Dispose();
    }

    // Builds and starts the manager in the plain or the ping mode. Both the reachability and the
    // pinger are read live, so a test can change them before or after this call.
    void Start(bool withPing) {
        FeatureFlagsConfig flags;
        flags.WithPingNetworkCheck = withPing;
        manager = std::make_unique<NetworkStatusManager>(NetworkStatusManager::Deps{
            timings, flags, std::shared_ptr<engine::rx::FrameScheduler>(std::shared_ptr<void>(), &rx.Scheduler()),
            [this] { return reachability; }, pinger});
        manager->Initialize();
    }
    bool Status() const { return manager->NetworkStatus().Value(); }

    engine::testing::FramePump pump;
    engine::rx::RxFrameDriver rx{pump.App()};
    TimingsConfig timings;
    ENetworkReachability reachability = ENetworkReachability::ReachableViaLocalAreaNetwork;
    std::shared_ptr<testing::ScriptedPinger> pinger = std::make_shared<testing::ScriptedPinger>();
    std::unique_ptr<NetworkStatusManager> manager;
};

struct PlainCase {
    const char* name;
    ENetworkReachability reachability;
    bool online;
};

class NetworkStatusPlain : public NetworkStatus, public ::testing::WithParamInterface<PlainCase> {};

TEST_P(NetworkStatusPlain, IsFalseUntilTheFirstPeriodThenMirrorsTheReachability) {
    reachability = GetParam().reachability;
    Start(false);
    // The first check is due at 1 s, so 0.9 s is before it and the further 0.2 s passes it. Until
    // then the plain mode says false even on a reachable network.
    pump.PumpSeconds(0.9);
    EXPECT_FALSE(Status());
    pump.PumpSeconds(0.2);
    EXPECT_EQ(Status(), GetParam().online);
    EXPECT_EQ(manager->isNetworkReachable(), GetParam().online);
    EXPECT_EQ(pinger->Count(), 0) << "the plain mode never pings";
}

INSTANTIATE_TEST_SUITE_P(
    Reachability, NetworkStatusPlain,
    ::testing::Values(PlainCase{"not reachable", ENetworkReachability::NotReachable, false},
                      PlainCase{"carrier data", ENetworkReachability::ReachableViaCarrierDataNetwork, true},
                      PlainCase{"local network", ENetworkReachability::ReachableViaLocalAreaNetwork, true}),
    [](const auto& info) { return engine::testing::CaseName(info.param.name); });

TEST_F(NetworkStatus, ThePlainModeFollowsAChangeAtTheNextPeriod) {
    Start(false);
    pump.PumpSeconds(1.05);
    ASSERT_TRUE(Status());
    reachability = ENetworkReachability::NotReachable;
    // Checks fall at about 1 s and 2 s. The change comes just after the first, so the old status
    // still holds at 1.85 s and is gone at 2.15 s.
    pump.PumpSeconds(0.8);
    EXPECT_TRUE(Status());
    pump.PumpSeconds(0.3);
    EXPECT_FALSE(Status());
}

TEST_F(NetworkStatus, ThePingModeStartsFromTheReachabilityAndPingsOnlyAfterTheFirstUpdate) {
    Start(true);
    // Unlike the plain mode, the ping mode has a status at once, before any frame is pumped.
    EXPECT_TRUE(Status());
    EXPECT_TRUE(manager->InnerNetworkStatus());
    pump.PumpSeconds(0.95);
    EXPECT_EQ(pinger->Count(), 0);
    // Connected loop: the first tick after the update, at 2 s.
    pump.PumpSeconds(1.1);
    EXPECT_EQ(pinger->Count(), 1);
    EXPECT_EQ(pinger->addresses.front(), NetworkStatusManager::PING_IP);
    // The total is now about 4.05 s, just past the second ping at 4 s.
    pump.PumpSeconds(2.0);
    EXPECT_EQ(pinger->Count(), 2);
    EXPECT_TRUE(Status());
    EXPECT_EQ(manager->ConnectTryCount(), 0);
}

TEST_F(NetworkStatus, WithoutReachabilityItIsOfflineAtTheNextUpdateWhateverThePingsSay) {
    Start(true);
    pump.PumpSeconds(2.5);
    ASSERT_EQ(pinger->Count(), 1);
    reachability = ENetworkReachability::NotReachable;
    pump.PumpSeconds(1.0);
    EXPECT_FALSE(Status());
    // Pings stop: the status update no longer asks for them.
    const int sent = pinger->Count();
    pump.PumpSeconds(5.0);
    EXPECT_FALSE(Status());
    // One more ping is allowed, because it may already have been due when the update stopped
    // asking for them.
    EXPECT_LE(pinger->Count(), sent + 1);
}

TEST_F(NetworkStatus, ABlockedNetworkStaysOnlineUntilEnoughPingsFailedThenGoesOfflineAtTheNextUpdate) {
    Start(true);
    // A reply time of 0 counts as a failed ping, as does the -1 used in the next test; only a
    // positive time is an answer.
    pinger->replyMs = 0;
    bool sawCount = false;
    // Pumped one frame at a time, so that the status is checked on each frame before the third
    // failure. The limit of 2000 frames, 200 s, keeps a missing count from looping forever.
    for (int frame = 0; frame < 2000 && !sawCount; ++frame) {
        pump.Pump(1);
        if (manager->ConnectTryCount() < 3)
            EXPECT_TRUE(Status()) << "offline after only " << manager->ConnectTryCount() << " failed pings";
        else
            sawCount = true;
    }
    ASSERT_TRUE(sawCount);
    // The inner verdict changes with the third failure itself, while the public status waits for
    // the next update, up to 1 s later.
    EXPECT_FALSE(manager->InnerNetworkStatus());
    // The disconnected loop pings faster than the connected one.
    const int before = pinger->Count();
    pump.PumpSeconds(1.05);
    EXPECT_FALSE(Status());
    // Two pings in 1.05 s fit the 0.5 s interval; at the connected interval of 2 s there could be
    // at most one.
    EXPECT_GE(pinger->Count(), before + 2);
}

TEST_F(NetworkStatus, OneAnsweredPingAfterADisconnectionIsOnlineAtTheNextUpdateAndCountsAgainFromZero) {
    Start(true);
    pinger->replyMs = -1;
    ASSERT_TRUE(pump.PumpUntil([&] { return !Status(); }, 2000));
    ASSERT_GE(manager->ConnectTryCount(), 3);
    pinger->replyMs = 15;
    ASSERT_TRUE(pump.PumpUntil([&] { return manager->InnerNetworkStatus(); }, 400));
    // One answer clears the whole count, so three new failures are needed for the next
    // disconnection.
    EXPECT_EQ(manager->ConnectTryCount(), 0);
    // The status follows at the next update.
    pump.PumpSeconds(1.05);
    EXPECT_TRUE(Status());
    // A single failure later is not enough to go offline again.
    pinger->replyMs = 0;
    ASSERT_TRUE(pump.PumpUntil([&] { return manager->ConnectTryCount() == 1; }, 400));
    EXPECT_TRUE(Status());
    pump.PumpSeconds(0.3);
    EXPECT_TRUE(Status());
}

TEST_F(NetworkStatus, APingThatNeverFinishesHoldsTheOthersAndTheStatusFollowsThePlatform) {
    pinger->hold = true;
    Start(true);
    pump.PumpSeconds(10.0);
    EXPECT_EQ(pinger->Count(), 1) << "each tick waits for the ping in flight";
    EXPECT_TRUE(Status());
    reachability = ENetworkReachability::NotReachable;
    pump.PumpSeconds(1.05);
    EXPECT_FALSE(Status());
    reachability = ENetworkReachability::ReachableViaCarrierDataNetwork;
    pump.PumpSeconds(1.05);
    // The status needs both the reachability and the inner verdict. The unfinished ping has left
    // that verdict at true, so the status comes back with the reachability alone.
    EXPECT_TRUE(Status()) << "the inner verdict is still the last answered one";
    // Once it answers, the next tick reads it and sends the next.
    pinger->hold = false;
    // The held ping ends with 0, a failure, which is why the count below becomes 1. The hold is
    // lifted first so that the next ping can finish.
    pinger->FinishHeld(0);
    ASSERT_TRUE(pump.PumpUntil([&] { return manager->ConnectTryCount() > 0; }, 200));
    EXPECT_EQ(manager->ConnectTryCount(), 1);
    // The tick that reads the finished ping also sends the next one, so the second is already out
    // when the failure is counted.
    EXPECT_EQ(pinger->Count(), 2);
}

TEST_F(NetworkStatus, DisposeStopsTheChecksAndThePings) {
    Start(true);
    pump.PumpSeconds(2.5);
    // The fixture's destructor disposes the same manager again, so a second call has to be
    // harmless.
    manager->Dispose();
    const int sent = pinger->Count();
    reachability = ENetworkReachability::NotReachable;
    pump.PumpSeconds(10.0);
    EXPECT_EQ(pinger->Count(), sent);
    // The last value stays readable and no longer changes, although the network is now reported as
    // gone.
    EXPECT_TRUE(Status());
}

TEST(ReachabilityPinger, AnswersAtOnceFromThePlatformFlag) {
    auto reachability = ENetworkReachability::ReachableViaCarrierDataNetwork;
    ReachabilityPinger pinger([&] { return reachability; });
    // The flag is read on each call to Ping and the result is finished when it is returned, so no
    // frames are needed. A positive time stands for an answer and zero or less for a failure, the
    // same reading the manager uses.
    auto answered = pinger.Ping(NetworkStatusManager::PING_IP);
    ASSERT_TRUE(answered->IsDone());
    EXPECT_GT(answered->Time(), 0);
    reachability = ENetworkReachability::NotReachable;
    auto failed = pinger.Ping(NetworkStatusManager::PING_IP);
    ASSERT_TRUE(failed->IsDone());
    EXPECT_LE(failed->Time(), 0);
}

}  // namespace
}  // namespace game
