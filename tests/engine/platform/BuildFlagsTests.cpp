// The development-build flag: on in the debug configuration (the one the tests build), and
// overridable by tests.

#include "engine/platform/BuildFlags.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(BuildFlags, ADebugBuildIsADevelopmentBuildAndTestsMayPretendOtherwise) {
#ifdef NDEBUG
    EXPECT_FALSE(BuildFlags::BuiltAsDevelopment());
#else
    EXPECT_TRUE(BuildFlags::BuiltAsDevelopment());
#endif
    BuildFlags::OverrideDevelopmentBuild(false);
    EXPECT_FALSE(BuildFlags::IsDevelopmentBuild());
    BuildFlags::OverrideDevelopmentBuild(true);
    EXPECT_TRUE(BuildFlags::IsDevelopmentBuild());
    BuildFlags::ClearOverride();
    EXPECT_EQ(BuildFlags::IsDevelopmentBuild(), BuildFlags::BuiltAsDevelopment());
}

}  // namespace
}  // namespace engine
