#include "engine/core/BlockPool.h"

#include <gtest/gtest.h>

#include <cstring>

namespace engine::blocks {
namespace {

// A block given back is the next one of its size class handed out, up to 4 KiB; larger ones come
// from the heap every time. (Under the address sanitizer nothing is kept.)
TEST(BlockPool, EverySizeUpToFourKilobytesIsKeptAndTakenAgainLargerOnesAreNot) {
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_FALSE(Pooling());
    GTEST_SKIP() << "blocks are not kept under the address sanitizer";
#else
    EXPECT_TRUE(Pooling());
#endif
    for (std::size_t bytes : {std::size_t{1}, std::size_t{32}, std::size_t{33}, std::size_t{100}, std::size_t{4096}}) {
        void* block = Take(bytes);
        std::memset(block, 0xAB, bytes);
        Give(block, bytes);
        const std::size_t made = BlocksMade();
        void* again = Take(bytes);
        EXPECT_EQ(again, block) << bytes << " bytes";
        EXPECT_EQ(BlocksMade(), made) << bytes << " bytes";
        Give(again, bytes);
    }
    const std::size_t made = BlocksMade();
    void* large = Take(4097);
    std::memset(large, 0xAB, 4097);
    Give(large, 4097);
    EXPECT_EQ(BlocksMade(), made + 1);
}

}  // namespace
}  // namespace engine::blocks
