/*
 * Checks that a watch taken from a LifetimeToken turns dead when the token is disposed or
 * destroyed, and that it follows no other token. Callbacks hold such a watch and test it before
 * doing their work.
 */
#include "engine/core/LifetimeToken.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace engine::testing {
namespace {

// A deferred callback guarded the way owners guard theirs.
std::function<bool()> Guarded(const LifetimeToken& token, int& runs) {
    // The callback owns its watch and may outlive the token, but the counter is captured by
    // reference and must outlive the callback.
    return [alive = token.Watch(), &runs] {
        if (!alive.IsAlive()) return false;
        ++runs;
        return true;
    };
}

TEST(LifetimeToken, AWatchReadsAliveUntilTheTokenIsDisposed) {
    LifetimeToken token;
    int runs = 0;
    auto callback = Guarded(token, runs);
    EXPECT_TRUE(callback());
    token.Dispose();
    EXPECT_TRUE(token.IsDisposed());
    EXPECT_FALSE(callback());
    EXPECT_EQ(runs, 1);
    // Taken after the dispose: dead from the start.
    EXPECT_FALSE(token.Watch().IsAlive());
}

TEST(LifetimeToken, AWatchOutlivesItsTokenAndReadsDead) {
    int runs = 0;
    std::function<bool()> callback;
    {
        auto token = std::make_unique<LifetimeToken>();
        callback = Guarded(*token, runs);
        EXPECT_TRUE(callback());
    }
    // The token was destroyed without a Dispose call, and the watch must notice that as well.
    EXPECT_FALSE(callback());
    EXPECT_EQ(runs, 1);
}

TEST(LifetimeToken, AWatchPointsAtItsOwnTokenOnly) {
    LifetimeToken a, b;
    auto watchA = a.Watch();
    EXPECT_EQ(watchA.Get(), &a);
    EXPECT_NE(watchA.Get(), &b);
    EXPECT_TRUE(watchA == a.Watch());
    EXPECT_FALSE(watchA == b.Watch());
    b.Dispose();
    EXPECT_TRUE(watchA.IsAlive());  // one owner's end is not another's
    a.Dispose();
    EXPECT_EQ(watchA.Get(), nullptr);
}

}  // namespace
}  // namespace engine::testing
