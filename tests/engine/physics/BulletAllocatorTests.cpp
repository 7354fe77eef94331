// The pool Bullet allocates from: freed blocks come back for their size class, blocks never
// overlap, alignment holds, big blocks pass through, two threads at once keep every block whole,
// and pairs that come and go in a world stop taking new blocks once they have been seen.

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletAllocator.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"

#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MOWLAND_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define MOWLAND_TEST_ASAN 1
#endif

using namespace engine;

namespace {

std::uintptr_t Address(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

bool AllZero(const void* p, std::size_t n) {
    const auto* bytes = static_cast<const unsigned char*>(p);
    return std::all_of(bytes, bytes + n, [](unsigned char b) { return b == 0; });
}

TEST(BulletPoolTest, AFreedBlockIsHandedOutAgainForItsSizeClassAndMakesNoNewBlock) {
    BulletPool pool;
    void* first = pool.Allocate(100, 16);
    pool.Free(first);
    EXPECT_EQ(pool.GetCounts().held, 1u);
    // 97 and 100 share the 112-byte class.
    void* again = pool.Allocate(97, 16);
    EXPECT_EQ(again, first);
    EXPECT_EQ(pool.GetCounts().made, 1u);
    EXPECT_EQ(pool.MadeInClass(BulletPool::ClassOf(100)), 1u);
    // Another class takes a block of its own.
    void* other = pool.Allocate(200, 16);
    EXPECT_NE(other, first);
    EXPECT_EQ(pool.GetCounts().made, 2u);
    pool.Free(again);
    pool.Free(other);
    const BulletPool::Counts c = pool.GetCounts();
    EXPECT_EQ(c.live, 0u);
    EXPECT_EQ(c.held, 2u);
}

TEST(BulletPoolTest, AClassHoldsNoMoreBlocksThanWereLiveInItAtOnce) {
    BulletPool pool;
    for (int round = 0; round < 5; ++round) {
        std::vector<void*> live;
        for (int i = 0; i < 3; ++i) live.push_back(pool.Allocate(48, 16));
        for (void* p : live) pool.Free(p);
    }
    EXPECT_EQ(pool.GetCounts().made, 3u);
    EXPECT_EQ(pool.GetCounts().held, 3u);
}

TEST(BulletPoolTest, EveryBlockComesZeroedAsBulletsOwnDo) {
    BulletPool pool;
    auto* p = static_cast<unsigned char*>(pool.Allocate(300, 16));
    std::memset(p, 0xAB, 300);
    pool.Free(p);
    auto* again = static_cast<unsigned char*>(pool.Allocate(300, 16));
    ASSERT_EQ(again, p);
    EXPECT_TRUE(AllZero(again, 300));
    pool.Free(again);
    void* large = pool.Allocate(BulletPool::Largest + 100, 16);
    EXPECT_TRUE(AllZero(large, BulletPool::Largest + 100));
    pool.Free(large);
}

// One block a malloc, and refills of several blocks in one.
constexpr std::size_t Refills[] = {0, 16 * 1024};

TEST(BulletPoolTest, AFreshBlockNeverOverlapsALiveOne) {
    for (std::size_t refill : Refills) {
        SCOPED_TRACE(refill);
        BulletPool pool(refill);
        std::vector<std::pair<char*, std::size_t>> live;
        std::uint32_t seed = 7;
        auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        for (int i = 0; i < 2000; ++i) {
            if (!live.empty() && next() % 3 == 0) {
                const std::size_t k = next() % live.size();
                pool.Free(live[k].first);
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(k));
            } else {
                const std::size_t size = 1 + next() % 5000;
                live.emplace_back(static_cast<char*>(pool.Allocate(size, 16)), size);
            }
        }
        std::sort(live.begin(), live.end());
        for (std::size_t i = 1; i < live.size(); ++i)
            EXPECT_GE(live[i].first, live[i - 1].first + live[i - 1].second) << "block " << i;
        for (auto& [p, size] : live) pool.Free(p);
        EXPECT_EQ(pool.GetCounts().live, 0u);
    }
}

TEST(BulletPoolTest, ARefillTakesAsManyBlocksAsTheClassHasMadeInOneMalloc) {
    BulletPool pool(16 * 1024);
    std::vector<void*> live;
    for (int i = 0; i < 100; ++i) live.push_back(pool.Allocate(48, 16));
    BulletPool::Counts c = pool.GetCounts();
    EXPECT_EQ(c.made, 128u);  // 1 + 1 + 2 + 4 + ... + 64
    EXPECT_EQ(c.mallocs, 8u);
    EXPECT_EQ(c.held, 28u);
    EXPECT_LE(c.made, 2 * live.size());
    for (void* p : live) pool.Free(p);
    // A class whose blocks fill a refill on their own takes one a malloc.
    for (int i = 0; i < 3; ++i) live[i] = pool.Allocate(10000, 16);
    c = pool.GetCounts();
    EXPECT_EQ(c.mallocs, 11u);
    EXPECT_EQ(pool.MadeInClass(BulletPool::ClassOf(10000)), 3u);
    for (int i = 0; i < 3; ++i) pool.Free(live[i]);
    EXPECT_EQ(pool.GetCounts().held, pool.GetCounts().made);
}

TEST(BulletPoolTest, EverySizeFitsTheSmallestClassThatHoldsIt) {
    EXPECT_EQ(BulletPool::ClassOf(BulletPool::Largest), BulletPool::ClassCount - 1);
    EXPECT_EQ(BulletPool::ClassSize(BulletPool::ClassCount - 1), BulletPool::Largest);
    for (std::size_t size = 1; size <= BulletPool::Largest; ++size) {
        const std::size_t c = BulletPool::ClassOf(size);
        ASSERT_LT(c, BulletPool::ClassCount) << size;
        ASSERT_GE(BulletPool::ClassSize(c), size) << size;
        if (c > 0) {
            ASSERT_LT(BulletPool::ClassSize(c - 1), size) << size;
        }
        ASSERT_EQ(BulletPool::ClassSize(c) % BulletPool::Alignment, 0u) << size;
    }
}

struct AlignmentCase {
    std::size_t size;
    std::size_t alignment;
};

class BulletPoolAlignment : public ::testing::TestWithParam<AlignmentCase> {};

TEST_P(BulletPoolAlignment, EveryBlockMeetsWhatWasAskedAndBulletsSixteen) {
    const auto [size, alignment] = GetParam();
    BulletPool pool;
    std::vector<void*> blocks;
    for (int i = 0; i < 8; ++i) blocks.push_back(pool.Allocate(size, alignment));
    for (void* p : blocks) {
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Address(p) % std::max<std::size_t>(alignment, 16), 0u);
        std::memset(p, 0x5A, size);  // the whole size is writable
    }
    for (void* p : blocks) pool.Free(p);
    // Reused blocks keep it.
    for (int i = 0; i < 8; ++i) {
        void* p = pool.Allocate(size, alignment);
        EXPECT_EQ(Address(p) % std::max<std::size_t>(alignment, 16), 0u);
        pool.Free(p);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, BulletPoolAlignment,
    ::testing::Values(AlignmentCase{1, 1}, AlignmentCase{8, 4}, AlignmentCase{24, 8}, AlignmentCase{100, 16},
                      AlignmentCase{4000, 16}, AlignmentCase{BulletPool::Largest, 16}, AlignmentCase{200, 32},
                      AlignmentCase{64, 64}, AlignmentCase{1000, 128}, AlignmentCase{BulletPool::Largest + 1, 16},
                      AlignmentCase{BulletPool::Largest * 3, 64}),
    [](const ::testing::TestParamInfo<AlignmentCase>& info) {
        return engine::testing::CaseName(info.param.size, "bytes", info.param.alignment, "aligned");
    });

TEST(BulletPoolTest, ALargeBlockPassesStraightThrough) {
    BulletPool pool;
    void* large = pool.Allocate(BulletPool::Largest + 1, 16);
    EXPECT_EQ(pool.GetCounts().large, 1u);
    EXPECT_EQ(pool.GetCounts().made, 0u);
    pool.Free(large);
    const BulletPool::Counts c = pool.GetCounts();
    EXPECT_EQ(c.large, 0u);
    EXPECT_EQ(c.held, 0u);  // given back to malloc, not kept
    // More than Bullet's 16 goes the same way.
    void* wide = pool.Allocate(64, 64);
    EXPECT_EQ(pool.GetCounts().large, 1u);
    pool.Free(wide);
    EXPECT_EQ(pool.GetCounts().held, 0u);
}

TEST(BulletPoolTest, ABlockOfBulletsOwnLayoutGoesBackToMalloc) {
    // What Bullet's own allocator makes: its malloc pointer sits right before the block.
    char* real = static_cast<char*>(std::malloc(64 + sizeof(void*) + 15));
    ASSERT_NE(real, nullptr);
    char* block = reinterpret_cast<char*>((Address(real) + sizeof(void*) + 15) & ~std::uintptr_t{15});
    std::memcpy(block - sizeof(void*), &real, sizeof(void*));
    BulletPool pool;
    pool.Free(block);  // a leak checker would name real if it stayed
    EXPECT_EQ(pool.GetCounts().held, 0u);
}

TEST(BulletPoolDeathTest, ABlockFreedTwiceStopsTheProgram) {
    // The pool is never destroyed here: the second free alone must stop the program.
    EXPECT_DEATH(
        {
            auto* pool = new BulletPool;
            void* p = pool->Allocate(40, 16);
            pool->Free(p);
            pool->Free(p);
        },
        "not live");
}

#ifdef MOWLAND_TEST_ASAN
TEST(BulletPoolDeathTest, AUseAfterFreeIsCaught) {
    EXPECT_DEATH(
        {
            BulletPool pool;
            auto* p = static_cast<volatile char*>(pool.Allocate(40, 16));
            pool.Free(const_cast<char*>(p));
            p[3] = 1;
        },
        "use-after-poison");
}

TEST(BulletPoolDeathTest, AWritePastTheSizeAskedForIsCaught) {
    EXPECT_DEATH(
        {
            BulletPool pool;
            auto* p = static_cast<volatile char*>(pool.Allocate(40, 16));
            p[41] = 1;  // inside the 48-byte class, outside the block
        },
        "use-after-poison");
}
#endif

TEST(BulletPoolTest, TwoThreadsAllocatingAndFreeingAtOnceKeepEveryBlockWhole) {
    for (std::size_t refill : Refills) {
        SCOPED_TRACE(refill);
        BulletPool pool(refill);
        auto work = [&pool](unsigned char mark) {
            std::uint32_t seed = mark;
            auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
            std::vector<std::pair<unsigned char*, std::size_t>> live;
            bool whole = true;
            auto release = [&](std::size_t k) {
                auto [p, size] = live[k];
                for (std::size_t i = 0; i < size; ++i) whole = whole && p[i] == mark;
                pool.Free(p);
                live[k] = live.back();
                live.pop_back();
            };
            for (int i = 0; i < 20000; ++i) {
                if (live.size() >= 64 || (!live.empty() && next() % 2 == 0)) {
                    release(next() % live.size());
                } else {
                    const std::size_t size = 1 + next() % 700;
                    auto* p = static_cast<unsigned char*>(pool.Allocate(size, 16));
                    std::memset(p, mark, size);
                    live.emplace_back(p, size);
                }
            }
            while (!live.empty()) release(live.size() - 1);
            return whole;
        };
        bool firstWhole = false;
        std::thread other([&] { firstWhole = work(0x11); });
        const bool secondWhole = work(0x77);
        other.join();
        EXPECT_TRUE(firstWhole);
        EXPECT_TRUE(secondWhole);
        const BulletPool::Counts c = pool.GetCounts();
        EXPECT_EQ(c.live, 0u);
        EXPECT_EQ(c.held, c.made);
    }
}

TEST(BulletAllocatorTest, BulletAllocatesFromTheSharedPoolOnceInstalled) {
    InstallBulletAllocator();
    InstallBulletAllocator();  // a second install changes nothing
    const std::size_t before = SharedBulletPool().GetCounts().live;
    void* p = btAlignedAlloc(200, 16);
    EXPECT_EQ(Address(p) % 16, 0u);
    EXPECT_EQ(SharedBulletPool().GetCounts().live, before + 1);
    btAlignedFree(p);
    EXPECT_EQ(SharedBulletPool().GetCounts().live, before);
}

// A world whose pair forms and ends over and over: after the first time, Bullet's algorithms and
// pair caches for it come from blocks the pool already holds.
TEST(BulletAllocatorTest, APairFormingAndEndingAgainTakesNoNewBlock) {
    Physics::SetGravity({0, 0, 0});
    {
        engine::testing::FramePump pump;
        PhysicsWorld world{pump.App()};
        Scene& scene = pump.TestScene();
        GameObject& zoneObject = scene.CreateGameObject("Zone");
        auto& zone = zoneObject.AddComponent<SphereCollider>(1.0f);
        zone.SetIsTrigger(true);
        int enters = 0;
        rx::Disposable heard = zone.OnTriggerEnter.Subscribe([&enters](Collider*) { ++enters; });
        GameObject& box = scene.CreateGameObject("Box");
        box.AddComponent<BoxCollider>(glm::vec3(0.2f));
        auto cycle = [&] {
            box.GetTransform().SetPosition({0.5f, 0, 0});
            pump.Pump(2, 0.02);
            box.GetTransform().SetPosition({10.0f, 0, 0});
            pump.Pump(2, 0.02);
        };
        cycle();
        cycle();
        // The pair's algorithm lives in the pool while the two overlap.
        box.GetTransform().SetPosition({0.5f, 0, 0});
        pump.Pump(2, 0.02);
        const std::size_t liveTogether = SharedBulletPool().GetCounts().live;
        box.GetTransform().SetPosition({10.0f, 0, 0});
        pump.Pump(2, 0.02);
        EXPECT_LT(SharedBulletPool().GetCounts().live, liveTogether);
        const std::size_t made = SharedBulletPool().GetCounts().made;
        for (int i = 0; i < 5; ++i) cycle();
        EXPECT_EQ(enters, 8);
        EXPECT_EQ(SharedBulletPool().GetCounts().made, made);
    }
    Physics::SetGravity({0, -9.81f, 0});
}

}  // namespace
