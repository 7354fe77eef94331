// The block pool: freed blocks come back for their size class, blocks never overlap, alignment
// holds, big blocks pass through, a block knows its size, and two threads at once keep every
// block whole.

#include "engine/core/BlockPool.h"
#include "tests/support/Bytes.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang announces the sanitizer through __has_feature, GCC through __SANITIZE_ADDRESS__. The test
// of __has_feature(...) sits inside its own #if because a preprocessor that lacks it could not
// parse the call, even after a failed defined() on the same line.
#define MOWLAND_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define MOWLAND_TEST_ASAN 1
#endif

using namespace engine;

namespace {

using engine::testing::Address;
using engine::testing::AllZero;

TEST(BlockPoolTest, AFreedBlockIsHandedOutAgainForItsSizeClassAndMakesNoNewBlock) {
    BlockPool pool;
    void* first = pool.Allocate(100, 16);
    pool.Free(first);
    EXPECT_EQ(pool.GetCounts().held, 1u);
    // 97 and 100 share the 112-byte class.
    void* again = pool.Allocate(97, 16);
    // The pointer must be the very same one: equal counts alone would not show that the freed
    // block was the one reused.
    EXPECT_EQ(again, first);
    EXPECT_EQ(pool.GetCounts().made, 1u);
    EXPECT_EQ(pool.MadeInClass(BlockPool::ClassOf(100)), 1u);
    // Another class takes a block of its own.
    void* other = pool.Allocate(200, 16);
    EXPECT_NE(other, first);
    EXPECT_EQ(pool.GetCounts().made, 2u);
    pool.Free(again);
    pool.Free(other);
    const BlockPool::Counts c = pool.GetCounts();
    EXPECT_EQ(c.live, 0u);
    // Each of the two classes keeps its own freed block, so both are held although neither could
    // serve the other's request.
    EXPECT_EQ(c.held, 2u);
}

TEST(BlockPoolTest, AClassHoldsNoMoreBlocksThanWereLiveInItAtOnce) {
    BlockPool pool;
    // Fifteen allocations in all, but at most three live at once. From the second round on, each
    // request must be met from the blocks freed by the round before, so the count of made blocks
    // stays at 3.
    for (int round = 0; round < 5; ++round) {
        std::vector<void*> live;
        for (int i = 0; i < 3; ++i) live.push_back(pool.Allocate(48, 16));
        for (void* p : live) pool.Free(p);
    }
    EXPECT_EQ(pool.GetCounts().made, 3u);
    EXPECT_EQ(pool.GetCounts().held, 3u);
}

TEST(BlockPoolTest, AZeroedPoolClearsEveryBlockItHandsOutAgain) {
    // A refill size of 0 makes one block a malloc; the second argument turns zeroing on.
    BlockPool pool(0, true);
    auto* p = static_cast<unsigned char*>(pool.Allocate(300, 16));
    // Dirty the block first, or a pool that skipped the clearing on reuse could still pass the
    // zero check.
    std::memset(p, 0xAB, 300);
    pool.Free(p);
    auto* again = static_cast<unsigned char*>(pool.Allocate(300, 16));
    // Stop here if another block came back, since the check below would then say nothing about
    // reuse.
    ASSERT_EQ(again, p);
    EXPECT_TRUE(AllZero(again, 300));
    pool.Free(again);
    void* large = pool.Allocate(BlockPool::Largest + 100, 16);
    EXPECT_TRUE(AllZero(large, BlockPool::Largest + 100));
    pool.Free(large);
}

// SQLite asks a block's size back, and what a request will round up to; it asks for the rounded
// size and then uses all of it.
TEST(BlockPoolTest, ABlockHoldsWhatItsSizeSaysAndThatIsWhatTheRequestRoundsUpTo) {
    BlockPool pool;
    // The sizes sit on both sides of the edges: 16 and 17 around a multiple of the alignment,
    // Largest and Largest + 1 around the switch from pooled blocks to blocks that pass through.
    for (std::size_t size : {std::size_t{1}, std::size_t{16}, std::size_t{17}, std::size_t{129}, std::size_t{5000},
                             BlockPool::Largest, BlockPool::Largest + 1, std::size_t{3} * BlockPool::Largest}) {
        SCOPED_TRACE(size);
        auto* p = static_cast<char*>(pool.Allocate(size));
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(BlockPool::Marked(p));
        EXPECT_EQ(BlockPool::SizeOf(p), BlockPool::RoundUp(size));
        EXPECT_GE(BlockPool::SizeOf(p), size);
        std::memset(p, 0x5A, size);
        pool.Free(p);
        // Asking for an already rounded size must not round up further. Otherwise a caller that
        // grows its request to RoundUp(size) would be given a block whose size is not the one it
        // was promised.
        auto* rounded = static_cast<char*>(pool.Allocate(BlockPool::RoundUp(size)));
        EXPECT_EQ(BlockPool::SizeOf(rounded), BlockPool::RoundUp(size));
        std::memset(rounded, 0x5A, BlockPool::SizeOf(rounded));  // all of it is the caller's
        pool.Free(rounded);
    }
}

// One block a malloc, and refills of several blocks in one.
constexpr std::size_t Refills[] = {0, 16 * 1024};

TEST(BlockPoolTest, AFreshBlockNeverOverlapsALiveOne) {
    for (std::size_t refill : Refills) {
        SCOPED_TRACE(refill);
        BlockPool pool(refill);
        std::vector<std::pair<char*, std::size_t>> live;
        std::uint32_t seed = 7;
        // The seed is fixed, so each run replays the same sequence of sizes and frees and a
        // failure can be repeated. The unsigned arithmetic wraps on overflow, which the generator
        // relies on.
        auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        for (int i = 0; i < 2000; ++i) {
            // The empty check comes first because the branch below takes a remainder by
            // live.size(), which must not be zero.
            if (!live.empty() && next() % 3 == 0) {
                const std::size_t k = next() % live.size();
                pool.Free(live[k].first);
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(k));
            } else {
                const std::size_t size = 1 + next() % 5000;
                live.emplace_back(static_cast<char*>(pool.Allocate(size, 16)), size);
            }
        }
        // Pairs sort by address first. Once in address order, comparing each block with the one
        // before it is enough: if no neighbours overlap, no two blocks do.
        std::sort(live.begin(), live.end());
        for (std::size_t i = 1; i < live.size(); ++i)
            EXPECT_GE(live[i].first, live[i - 1].first + live[i - 1].second) << "block " << i;
        for (auto& [p, size] : live) pool.Free(p);
        EXPECT_EQ(pool.GetCounts().live, 0u);
    }
}

TEST(BlockPoolTest, ARefillTakesAsManyBlocksAsTheClassHasMadeInOneMalloc) {
    BlockPool pool(16 * 1024);
    std::vector<void*> live;
    for (int i = 0; i < 100; ++i) live.push_back(pool.Allocate(48, 16));
    BlockPool::Counts c = pool.GetCounts();
    // A refill doubles what the class has made: the requests that find the free list empty bring
    // the total to 1, 2, 4, 8, 16, 32, 64 and 128, which is eight mallocs. The largest refill is
    // 64 blocks of 48 bytes, 3072 bytes, so the 16 KiB limit plays no part yet.
    EXPECT_EQ(c.made, 128u);  // 1 + 1 + 2 + 4 + ... + 64
    EXPECT_EQ(c.mallocs, 8u);
    EXPECT_EQ(c.held, 28u);
    // Doubling bounds the waste: the pool makes at most twice as many blocks as were needed at
    // once.
    EXPECT_LE(c.made, 2 * live.size());
    for (void* p : live) pool.Free(p);
    // A class whose blocks fill a refill on their own takes one a malloc.
    for (int i = 0; i < 3; ++i) live[i] = pool.Allocate(10000, 16);
    c = pool.GetCounts();
    // By doubling, the third request would take two blocks, but 20000 bytes exceed the 16384 of a
    // refill, so it takes one. Three requests thus cost three mallocs on top of the earlier eight.
    EXPECT_EQ(c.mallocs, 11u);
    EXPECT_EQ(pool.MadeInClass(BlockPool::ClassOf(10000)), 3u);
    // Just the first three entries were replaced by live blocks; the other 97 still hold pointers
    // freed above and must not be freed again.
    for (int i = 0; i < 3; ++i) pool.Free(live[i]);
    EXPECT_EQ(pool.GetCounts().held, pool.GetCounts().made);
}

TEST(BlockPoolTest, EverySizeFitsTheSmallestClassThatHoldsIt) {
    EXPECT_EQ(BlockPool::ClassOf(BlockPool::Largest), BlockPool::ClassCount - 1);
    EXPECT_EQ(BlockPool::ClassSize(BlockPool::ClassCount - 1), BlockPool::Largest);
    // Walks through every size a class can serve, with ASSERT so that a wrong table stops at the
    // first bad size and does not print thousands of failures.
    for (std::size_t size = 1; size <= BlockPool::Largest; ++size) {
        const std::size_t c = BlockPool::ClassOf(size);
        ASSERT_LT(c, BlockPool::ClassCount) << size;
        ASSERT_GE(BlockPool::ClassSize(c), size) << size;
        // Class 0 has no smaller neighbour, and c - 1 would wrap around to a huge index.
        if (c > 0) {
            ASSERT_LT(BlockPool::ClassSize(c - 1), size) << size;
        }
        ASSERT_EQ(BlockPool::ClassSize(c) % BlockPool::Alignment, 0u) << size;
    }
}

struct AlignmentCase {
    std::size_t size;
    std::size_t alignment;
};

class BlockPoolAlignment : public ::testing::TestWithParam<AlignmentCase> {};

TEST_P(BlockPoolAlignment, EveryBlockMeetsWhatWasAskedAndSixteen) {
    const auto [size, alignment] = GetParam();
    BlockPool pool;
    std::vector<void*> blocks;
    // Eight blocks are held at once so that they lie at different addresses; a single block could
    // be aligned by luck.
    for (int i = 0; i < 8; ++i) blocks.push_back(pool.Allocate(size, alignment));
    for (void* p : blocks) {
        ASSERT_NE(p, nullptr);
        // Sixteen is the floor even when less was asked: the 8-byte case with alignment 4 is
        // checked against 16, the 200-byte case with alignment 32 against 32.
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
    Sizes, BlockPoolAlignment,
    ::testing::Values(AlignmentCase{1, 1}, AlignmentCase{8, 4}, AlignmentCase{24, 8}, AlignmentCase{100, 16},
                      AlignmentCase{4000, 16}, AlignmentCase{BlockPool::Largest, 16}, AlignmentCase{200, 32},
                      AlignmentCase{64, 64}, AlignmentCase{1000, 128}, AlignmentCase{BlockPool::Largest + 1, 16},
                      AlignmentCase{BlockPool::Largest * 3, 64}),
    [](const ::testing::TestParamInfo<AlignmentCase>& info) {
        // Names each case by its numbers in place of an index. Test names must be unique within
        // the suite and hold no spaces or punctuation.
        return engine::testing::CaseName(info.param.size, "bytes", info.param.alignment, "aligned");
    });

TEST(BlockPoolTest, ALargeBlockPassesStraightThrough) {
    BlockPool pool;
    void* large = pool.Allocate(BlockPool::Largest + 1, 16);
    EXPECT_EQ(pool.GetCounts().large, 1u);
    // Large blocks have a counter of their own and do not show up among the made ones.
    EXPECT_EQ(pool.GetCounts().made, 0u);
    pool.Free(large);
    const BlockPool::Counts c = pool.GetCounts();
    EXPECT_EQ(c.large, 0u);
    EXPECT_EQ(c.held, 0u);  // given back to malloc, not kept
    // More than Bullet's 16 goes the same way.
    void* wide = pool.Allocate(64, 64);
    // By size alone 64 bytes would fit a class; it is the alignment that sends this request past
    // the pool.
    EXPECT_EQ(pool.GetCounts().large, 1u);
    pool.Free(wide);
    EXPECT_EQ(pool.GetCounts().held, 0u);
}

// EXPECT_DEATH runs its statement in a child process and matches the text against what that
// process writes to stderr, so the parent's tests go on after the abort.
TEST(BlockPoolDeathTest, ABlockFreedTwiceStopsTheProgram) {
    // The pool is never destroyed here: the second free alone must stop the program.
    EXPECT_DEATH(
        {
            auto* pool = new BlockPool;
            void* p = pool->Allocate(40, 16);
            pool->Free(p);
            pool->Free(p);
        },
        "not live");
}

#ifdef MOWLAND_TEST_ASAN
// The pool keeps the freed block and does not return it to malloc, so the sanitizer reports
// poisoned memory here, not a heap use after free. The volatile pointer stops the compiler from
// dropping a write whose result nobody reads.
TEST(BlockPoolDeathTest, AUseAfterFreeIsCaught) {
    EXPECT_DEATH(
        {
            BlockPool pool;
            auto* p = static_cast<volatile char*>(pool.Allocate(40, 16));
            pool.Free(const_cast<char*>(p));
            p[3] = 1;
        },
        "use-after-poison");
}

// The sanitizer tracks memory in units of 8 bytes. Since 40 is a multiple of 8, the poisoned part
// can start right behind the block.
TEST(BlockPoolDeathTest, AWritePastTheSizeAskedForIsCaught) {
    EXPECT_DEATH(
        {
            BlockPool pool;
            auto* p = static_cast<volatile char*>(pool.Allocate(40, 16));
            p[41] = 1;  // inside the 48-byte class, outside the block
        },
        "use-after-poison");
}
#endif

TEST(BlockPoolTest, TwoThreadsAllocatingAndFreeingAtOnceKeepEveryBlockWhole) {
    for (std::size_t refill : Refills) {
        SCOPED_TRACE(refill);
        BlockPool pool(refill);
        // Each thread fills its blocks with its own mark. If the pool ever gave both threads
        // overlapping memory, one would find the other's mark in a block when it comes to release
        // it.
        auto work = [&pool](unsigned char mark) {
            std::uint32_t seed = mark;
            auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
            std::vector<std::pair<unsigned char*, std::size_t>> live;
            bool whole = true;
            // Checks the block before freeing it, as its bytes may change hands right after. The
            // pair is copied out first because the last entry is then moved into slot k, which
            // removes an entry without shifting the rest; their order does not matter.
            auto release = [&](std::size_t k) {
                auto [p, size] = live[k];
                for (std::size_t i = 0; i < size; ++i) whole = whole && p[i] == mark;
                pool.Free(p);
                live[k] = live.back();
                live.pop_back();
            };
            for (int i = 0; i < 20000; ++i) {
                // At 64 live blocks a release is forced, so the thread keeps recycling blocks and
                // does not merely pile up new ones.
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
            // The result goes back as one flag, which the main thread checks after both are done.
            return whole;
        };
        bool firstWhole = false;
        std::thread other([&] { firstWhole = work(0x11); });
        const bool secondWhole = work(0x77);
        // The join must come before firstWhole and the counts are read: until then the other
        // thread may still be writing the flag and using the pool.
        other.join();
        EXPECT_TRUE(firstWhole);
        EXPECT_TRUE(secondWhole);
        const BlockPool::Counts c = pool.GetCounts();
        EXPECT_EQ(c.live, 0u);
        // Every block made is back on a free list; one lost in a race between the threads would
        // leave held below made.
        EXPECT_EQ(c.held, c.made);
    }
}

// The engine's shared blocks: a block given back is the next one of its size class handed out;
// blocks larger than the pool keeps come from the heap every time.
TEST(SharedBlocks, EveryKeptSizeIsTakenAgainAndLargerOnesAreNot) {
    for (std::size_t bytes :
         {std::size_t{1}, std::size_t{32}, std::size_t{33}, std::size_t{100}, std::size_t{4096}, BlockPool::Largest}) {
        void* block = blocks::Take(bytes);
        std::memset(block, 0xAB, bytes);
        blocks::Give(block, bytes);
        // Read after the first round trip, since that first Take may have had to make a block. The
        // counter belongs to the shared blocks and may already include other users' work, so the
        // test compares differences and not totals.
        const std::size_t made = blocks::BlocksMade();
        void* again = blocks::Take(bytes);
        EXPECT_EQ(again, block) << bytes << " bytes";
        EXPECT_EQ(blocks::BlocksMade(), made) << bytes << " bytes";
        blocks::Give(again, bytes);
    }
    const std::size_t made = blocks::BlocksMade();
    void* large = blocks::Take(BlockPool::Largest + 1);
    std::memset(large, 0xAB, BlockPool::Largest + 1);
    blocks::Give(large, BlockPool::Largest + 1);
    // A large block adds one to the counter even though it is not kept, so repeated large requests
    // show up as a growing count.
    EXPECT_EQ(blocks::BlocksMade(), made + 1);
}

}  // namespace
