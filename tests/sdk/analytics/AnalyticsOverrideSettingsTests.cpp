/*
 * Checks two kinds of analytics settings: per-module event overrides read from an asset, and
 * milestone sequences that a settings class derives from its defaults. The overrides are reached
 * through a shared instance, so a test writes its asset, resets the instance and then reads it.
 * The milestone test needs no asset; it builds a small settings class and watches which sequence
 * is current before and after validation. In both, a list of event counts is the value finally
 * compared.
 */
#include "sdk/analytics/AnalyticsEventsOverrideSettings.h"

#include "tests/sdk/core/SdkFixture.h"

namespace sdk {
namespace {

using M = AnalyticsOverridableModule;

// The shared instance outlives a test, so it is dropped before the base fixture is torn down.
// Otherwise a later test could read the overrides of this one.
class AnalyticsOverrideSettingsTests : public testing::SdkFixture {
protected:
    void TearDown() override {
        AnalyticsEventsOverrideSettings::Reset();
        SdkFixture::TearDown();
    }
};

// The flags and the records are independent. 12 is 4 + 8, two modules, yet both records are for
// Firebase: VantricAnalytics counts as overridden without having one. Of the two Firebase records
// the earlier wins, so [9] is not seen.
TEST_F(AnalyticsOverrideSettingsTests, FlagsSayWhichModulesAreOverriddenAndTheFirstRecordServes) {
    WriteAsset("Analytics", "AnalyticsEventsOverrideSettings", R"({"ModulesToOverride": 12, "Overrides": [
        {"AnalyticsModule": "Firebase", "GameEventsOverride": [3, 3, 6], "RewardedEventsOverride": [1],
         "InterstitialEventsOverride": []},
        {"AnalyticsModule": "Firebase", "GameEventsOverride": [9], "RewardedEventsOverride": [],
         "InterstitialEventsOverride": []}]})");
    // Must come after the asset is written, so that the next Instance() reads this asset and not
    // settings loaded earlier.
    AnalyticsEventsOverrideSettings::Reset();
    const auto& s = AnalyticsEventsOverrideSettings::Instance();
    EXPECT_TRUE(s.IsModuleOverridden(M::Firebase));
    EXPECT_TRUE(s.IsModuleOverridden(M::VantricAnalytics));
    EXPECT_FALSE(s.IsModuleOverridden(M::AppMetrica));
    // None has to be refused explicitly by a flag test of the form (flags & m) == m, which would
    // be true for zero.
    EXPECT_FALSE(s.IsModuleOverridden(M::None));
    const auto* firebase = s.GetOverrideSettings(M::Firebase);
    ASSERT_NE(firebase, nullptr);
    // The list keeps the duplicate 3 as written in the asset; the set view folds it, giving {3,
    // 6}.
    EXPECT_EQ(firebase->GameEventsOverride, (std::vector<int>{3, 3, 6}));
    EXPECT_EQ(firebase->GameEventsSet(), (std::set<int>{3, 6}));
    EXPECT_EQ(s.GetOverrideSettings(M::AppsFlyer), nullptr);
}

TEST(AnalyticsEventsOverrideData, ARecordForAModuleStartsWithTheDefaultMilestones) {
    const AnalyticsEventsOverrideData d(M::AppsFlyer);
    EXPECT_EQ(d.GameEventsOverride, (std::vector<int>{5, 10, 15, 20}));
    EXPECT_EQ(d.RewardedEventsOverride, (std::vector<int>{5, 10}));
    EXPECT_EQ(d.InterstitialEventsOverride, (std::vector<int>{5, 10, 15}));
}

// Passes itself to its base as template argument. Each default is a step and a maximum, so {2, 4}
// gives 2 and 4. Rewarded events are declared absent, but their default sequence can still be
// read.
class Milestones final : public AnalyticsConstantsSettings<Milestones> {
public:
    static constexpr std::string_view AssetName = "Milestones";
    static constexpr std::string_view SettingsFolderName = "Analytics";
    EventsSequenceLogicSettings DefaultGameEventsSettings() const override { return {5, 50}; }
    EventsSequenceLogicSettings DefaultInterstitialEventsSettings() const override { return {10, 30}; }
    EventsSequenceLogicSettings DefaultRewardedEventsSettings() const override { return {2, 4}; }
    bool HasGameEvents() const override { return true; }
    bool HasInterEvents() const override { return true; }
    bool HasRewardedEvents() const override { return false; }
    void Read(SettingsReader& reader) { ReadMilestones(reader); }
};

// Follows one value through three states: the default 5 to 50 in steps of 5, then the custom 7 and
// 14, then the default again, since validation discards even a customized value.
TEST(AnalyticsConstantsSettings, ACustomizedPlatformValueWinsOverTheDefaultAndValidationRestoresDefaults) {
    Milestones m;
    EXPECT_EQ(m.CurrentGameEventSettings().Sequence, (std::vector<int>{5, 10, 15, 20, 25, 30, 35, 40, 45, 50}));
    EventsSequenceLogicSettings custom(7, 14);
    custom.IsCustomized = true;
    // The current settings follow the Android value in this test, which is why the custom sequence
    // is set for that platform.
    m.GameEventSettings.SetAndroid(custom);
    EXPECT_EQ(m.CurrentGameEventSettings().Sequence, (std::vector<int>{7, 14}));
    m.ValidateData();
    EXPECT_EQ(m.CurrentGameEventSettings().Sequence, (std::vector<int>{5, 10, 15, 20, 25, 30, 35, 40, 45, 50}));
    EXPECT_EQ(m.GameEventSettings.Ios().Sequence, m.DefaultGameEventsSettings().Sequence);
    EXPECT_EQ(m.CurrentRewardedEventSettings().Sequence, (std::vector<int>{2, 4}));
}

}  // namespace
}  // namespace sdk
