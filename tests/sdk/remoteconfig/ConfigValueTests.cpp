/*
 * Checks how a config text reads as bool, number, bytes or enum, and how the defaults asset
 * becomes a map of such values. The view tests wrap one text and compare its typed readings, which
 * fall back to a neutral value instead of failing. The asset tests write JSON, call Reset and then
 * read through Instance; Reset has to sit between the two so that the new text is what gets
 * loaded.
 */
#include "sdk/remoteconfig/ConfigValue.h"
#include "sdk/remoteconfig/RemoteConfigDefaults.h"

#include "tests/sdk/core/SdkFixture.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace {

// The gap before 4 leaves 2 and 3 without names, and Round | Square gives 5, so the tests can ask
// for values that no enumerator has.
enum class Shape { None = 0, Round = 1, Square = 4 };

}  // namespace

// Stands at global scope because a template of namespace engine cannot be specialized inside sdk,
// and comes before the first GetEnum<Shape>().
template <>
struct engine::EnumNames<Shape> {
    static constexpr engine::EnumEntry<Shape> Entries[] = {
        {Shape::None, "None"}, {Shape::Round, "Round"}, {Shape::Square, "Square"}};
};

namespace sdk {
namespace {

// One number serves two readings: intValue is also the expected long, floatValue also the expected
// double. Rows therefore need fractions that a float holds exactly, such as 0.25; 0.1f widened to
// double would miss 0.1.
struct ViewCase {
    std::string text;
    bool boolValue;
    std::int32_t intValue;
    float floatValue;
};
void PrintTo(const ViewCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class ConfigValueViews : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ConfigValueViews, ReadTheTextWithoutEverFailing) {
    const ConfigValue v(GetParam().text);
    EXPECT_EQ(v.BoolValue(), GetParam().boolValue);
    EXPECT_EQ(v.IntValue(), GetParam().intValue);
    EXPECT_EQ(v.LongValue(), GetParam().intValue);
    EXPECT_FLOAT_EQ(v.FloatValue(), GetParam().floatValue);
    EXPECT_DOUBLE_EQ(v.DoubleValue(), static_cast<double>(GetParam().floatValue));
    EXPECT_EQ(v.ToString(), GetParam().text);
}

// The comma depends on the type: integers drop it as a group separator, floats take it as the
// decimal point, so "0,25" is 25 and 0.25. An integer reading accepts "1.0" as 1 but gives 0 for
// "1.5" instead of cutting it to 1.
INSTANTIATE_TEST_SUITE_P(Texts, ConfigValueViews,
                         ::testing::Values(ViewCase{"TRUE", true, 0, 0.0f}, ViewCase{"  true ", true, 0, 0.0f},
                                           ViewCase{"false", false, 0, 0.0f}, ViewCase{"1", false, 1, 1.0f},
                                           ViewCase{"yes", false, 0, 0.0f}, ViewCase{"", false, 0, 0.0f},
                                           ViewCase{"1.0", false, 1, 1.0f}, ViewCase{"1.5", false, 0, 1.5f},
                                           ViewCase{"(7)", false, -7, -7.0f}, ViewCase{"1e3", false, 1000, 1000.0f},
                                           ViewCase{"abc", false, 0, 0.0f}, ViewCase{"0,25", false, 25, 0.25f},
                                           ViewCase{"1,000", false, 1000, 1.0f}),
                         [](const auto& info) { return engine::testing::CaseName(info.index, info.param.text); });

TEST(ConfigValue, LongValueHoldsWhatAnIntCannot) {
    EXPECT_EQ(ConfigValue("99999999999").LongValue(), 99999999999LL);
    // Beyond 2147483647 the int reading gives 0; it neither wraps nor clamps.
    EXPECT_EQ(ConfigValue("99999999999").IntValue(), 0);
}

class ConfigValueBytes : public testing::SdkFixture {};

TEST_F(ConfigValueBytes, Base64OrNothingWithALogLine) {
    EXPECT_EQ(ConfigValue("AQID").BytesValue(), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_TRUE(ConfigValue("").BytesValue().empty());
    // Empty text and bad Base64 both give an empty array; the log line is what tells them apart.
    EXPECT_TRUE(log.Lines().empty() || !log.Contains("BytesArray"));
    EXPECT_TRUE(ConfigValue("not base64!").BytesValue().empty());
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "\"not base64!\" cannot be parsed to BytesArray, returning empty array"));
}

TEST(ConfigValue, EnumsByExactNameNumberOrFlags) {
    EXPECT_EQ(ConfigValue("Round").GetEnum<Shape>(), Shape::Round);
    EXPECT_EQ(ConfigValue("round").GetEnum<Shape>(), std::nullopt);
    EXPECT_EQ(ConfigValue("Triangle").GetEnum<Shape>(), std::nullopt);
    // A number is accepted without a matching name, while a list of names is combined bit by bit:
    // 1 | 4 = 5. One unknown name voids the whole list.
    EXPECT_EQ(ConfigValue("2").GetEnum<Shape>(), static_cast<Shape>(2));
    EXPECT_EQ(ConfigValue("Round, Square").GetEnum<Shape>(), static_cast<Shape>(5));
    EXPECT_EQ(ConfigValue("Round, Nope").GetEnum<Shape>(), std::nullopt);
}

class RemoteConfigDefaultsTests : public testing::SdkFixture {
protected:
    void TearDown() override {
        RemoteConfigDefaults::Reset();
        SdkFixture::TearDown();
    }
};

TEST_F(RemoteConfigDefaultsTests, PairsThenSettingsPairsAsValues) {
    WriteAsset("RemoteConfig", "RemoteConfigDefaults",
               R"({"pairs": [{"Key": "isMagnet", "Value": "true"}, {"Key": "grassHrdMpl", "Value": "1,5"}],
                   "settingsPairs": [{"Key": "RvIntSwap", "Value": "true"}]})");
    RemoteConfigDefaults::Reset();
    const auto& asset = RemoteConfigDefaults::Instance();
    ASSERT_EQ(asset.PairsRaw().size(), 2u);
    EXPECT_EQ(asset.PairsRaw()[1].Key, "grassHrdMpl");
    const auto defaults = asset.GetDefaults();
    // Both lists end up in one map, two pairs plus one settings pair, while PairsRaw keeps just
    // the first list.
    ASSERT_EQ(defaults.size(), 3u);
    EXPECT_TRUE(defaults.at("isMagnet").BoolValue());
    EXPECT_FLOAT_EQ(defaults.at("grassHrdMpl").FloatValue(), 1.5f);
    EXPECT_TRUE(defaults.at("RvIntSwap").BoolValue());
}

TEST_F(RemoteConfigDefaultsTests, AKeyGivenTwiceMakesTheAssetInvalidAndNamesTheKey) {
    // The key repeats across the two lists, not within one. Neither value wins: the whole result
    // is empty.
    WriteAsset("RemoteConfig", "RemoteConfigDefaults",
               R"({"pairs": [{"Key": "isMagnet", "Value": "true"}],
                   "settingsPairs": [{"Key": "isMagnet", "Value": "false"}]})");
    RemoteConfigDefaults::Reset();
    EXPECT_TRUE(RemoteConfigDefaults::Instance().GetDefaults().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "isMagnet"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "RemoteConfigDefaults.json"));
}

TEST_F(RemoteConfigDefaultsTests, TheShippedSettingsChooseFirebase) {
    SettingsAssets::SetRoot(testing::ShippedAssetsRoot());
    RemoteConfigSettings::Reset();
    EXPECT_EQ(RemoteConfigSettings::Instance().PreferredRemoteConfigService, RemoteConfigServiceType::Firebase);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "RemoteConfigSettings"));
    // TearDown resets only the defaults, so the shipped settings loaded here are dropped by hand.
    RemoteConfigSettings::Reset();
}

}  // namespace
}  // namespace sdk
