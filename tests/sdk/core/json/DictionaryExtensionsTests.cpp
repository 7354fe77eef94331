/*
 * Checks which values the AddIfNotEmpty helpers put into a JsonObject and which they leave out,
 * with the fixture's log showing whether a left-out value was reported.
 */
#include "sdk/core/json/DictionaryExtensions.h"
#include "tests/sdk/core/SdkFixture.h"

namespace sdk {
namespace {

using engine::LogLevel;

class DictionaryExtensionsTests : public testing::QuorlaneFixture {};

TEST_F(DictionaryExtensionsTests, AddIfNotEmptyLogsOnlyForRequiredParameters) {
    JsonObject params;
    DictionaryExtensions::AddIfNotEmpty(params, "id", "abc");
    DictionaryExtensions::AddIfNotEmpty(params, "opt", "", true);
    DictionaryExtensions::AddIfNotEmpty(params, "req", "");
    DictionaryExtensions::AddIfNotEmptyOrMinusOne(params, "level", -1);
    DictionaryExtensions::AddIfNotEmptyOrMinusOne(params, "stage", 4);
    // Only "id" and "stage" are stored; both empty strings and the -1 are dropped, whether or not
    // they were reported.
    EXPECT_EQ(params.Size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Parameter req was empty. It cannot be null or empty."));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Parameter level was empty."));
    EXPECT_FALSE(log.Contains("Parameter opt"));
}

}  // namespace
}  // namespace sdk
