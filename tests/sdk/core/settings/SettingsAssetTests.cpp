/*
 * Exercises the SDK's settings assets, from JSON file to typed instance, along with the small
 * value types built on them and the ad show counters. Most asset tests write a JSON file first and
 * then ask for the instance, because that request is what loads the file and logs its errors. A
 * file that cannot be used costs an error line, and the caller still gets an instance with default
 * values. The counter tests share the fixture's preferences, which stand in for storage that lasts
 * between sessions.
 */
#include "sdk/core/deeplinks/DeepLinkSettings.h"
#include "sdk/core/logging/LoggingSettings.h"
#include "sdk/core/privacy/PrivacyPolicyTexts.h"
#include "sdk/core/settings/CoreModuleSettings.h"
#include "sdk/core/settings/PlatformSpecificSetting.h"
#include "sdk/core/settings/Settings.h"
#include "sdk/core/utils/AdvertisingShowCounter.h"

#include "tests/sdk/core/SdkFixture.h"

namespace sdk {
namespace {

using engine::LogLevel;

class SettingsAssetTests : public testing::SdkFixture {};

TEST_F(SettingsAssetTests, MissingAssetGivesTheDefaultValuedInstance) {
    EXPECT_FALSE(CoreModuleSettings::DoesInstanceExist());
    const auto& settings = CoreModuleSettings::Instance();
    EXPECT_FLOAT_EQ(settings.ModuleInitializationTimeout, 15.0f);
    EXPECT_EQ(LoggingSettings::Instance().ReleaseLogLevel(), sdk::LogLevel::Warning);
    EXPECT_EQ(LoggingSettings::Instance().DebugLogLevel(), sdk::LogLevel::Info);
    // The root settings differ from the module settings above: a missing asset gives a null
    // pointer here, so callers must check it.
    EXPECT_EQ(Settings::Instance(), nullptr);
}

TEST_F(SettingsAssetTests, AssetIsReadFromItsFolderAndName) {
    WriteAsset(
        "Core", "LoggingSettings",
        R"({"EditorLogLevel":"Info","DebugLogLevel":"Error","ReleaseLogLevel":"None","IosDebugLogsInConsole":false})");
    EXPECT_TRUE(LoggingSettings::DoesInstanceExist());
    EXPECT_EQ(LoggingSettings::Instance().DebugLogLevel(), sdk::LogLevel::Error);
    EXPECT_EQ(LoggingSettings::Instance().ReleaseLogLevel(), sdk::LogLevel::None);
    EXPECT_FALSE(LoggingSettings::Instance().IosDebugLogsInConsole());
}

TEST_F(SettingsAssetTests, BadFieldsAreNamedAndTheDefaultsAreUsed) {
    // AppIcon has the wrong type and Extra is unknown, while the other two fields are valid. Both
    // errors must be logged, so checking goes on after the first bad field.
    WriteAsset("Core", "CoreModuleSettings",
               R"({"AppIcon":3,"AndroidDensitySplit":true,"ModuleInitializationTimeout":1,"Extra":0})");
    const auto& settings = CoreModuleSettings::Instance();
    EXPECT_FALSE(settings.AndroidDensitySplit);  // nothing of a bad asset applies
    // The valid 1 in the file is dropped too, and the default 15 stays.
    EXPECT_FLOAT_EQ(settings.ModuleInitializationTimeout, 15.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "CoreModuleSettings.json: field \"AppIcon\" is not a text"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "field \"Extra\" is not a known field"));
}

TEST_F(SettingsAssetTests, UnknownEnumNameIsAnError) {
    WriteAsset(
        "Core", "LoggingSettings",
        R"({"EditorLogLevel":"Loud","DebugLogLevel":"Info","ReleaseLogLevel":"Warning","IosDebugLogsInConsole":true})");
    // "Loud" matches no level, so the default Info is returned.
    EXPECT_EQ(LoggingSettings::Instance().EditorLogLevel(), sdk::LogLevel::Info);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "field \"EditorLogLevel\" is not a known name"));
}

TEST_F(SettingsAssetTests, NotJsonIsLoggedAndGivesDefaults) {
    WriteAsset("Core", "DeepLinkSettings", "{ not json");
    // The instance has to be requested before the log is checked, since loading writes the error.
    EXPECT_TRUE(DeepLinkSettings::Instance().Prefixes.Android().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "DeepLinkSettings.json is not a JSON object"));
}

TEST_F(SettingsAssetTests, EveryShippedSdkAssetLoadsWithoutErrors) {
    SettingsAssets::SetRoot(testing::ShippedAssetsRoot());
    // The reset follows the change of root, so that the instances requested below are loaded from
    // the shipped folder.
    SettingsAssets::ResetAll();
    EXPECT_TRUE(LoggingSettings::DoesInstanceExist());
    EXPECT_TRUE(CoreModuleSettings::DoesInstanceExist());
    EXPECT_TRUE(DeepLinkSettings::DoesInstanceExist());
    const Settings* root = Settings::Instance();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->Core.Analytics);
    EXPECT_FALSE(root->PrivacyPolicy.Texts().AcceptButton.empty());
    // The loads above have filled the log by now; a failing line is printed with its text.
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(SettingsAssetTests, PlatformValueIsTheAndroidOne) {
    // The arguments run iOS, Android, WebGL, as the lookups below show: 1, 2 and 3.
    PlatformSpecificIntSetting setting(1, 2, 3);
    EXPECT_EQ(setting.CurrentPlatformValue(), 2);
    EXPECT_EQ(setting.GetCurrentPlatformValue(Platform::Ios), 1);
    EXPECT_EQ(setting.GetCurrentPlatformValue(Platform::WebGl), 3);
    // A platform outside the enum gives 0 and an error line instead of an exception.
    EXPECT_EQ(setting.GetCurrentPlatformValue(static_cast<Platform>(9)), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No value for 9!"));
}

TEST_F(SettingsAssetTests, StringListAsTextIsAJsonArrayWithEscapes) {
    // Only the Android list is filled, and that is the one turned into text. The quote, the
    // backslash and the line feed each come out as a two-character JSON escape.
    PlatformSpecificStringListSetting setting({}, {"a\"b", "c\\d\n"}, {});
    EXPECT_EQ(setting.GetCurrentPlatformValueAsString(), R"(["a\"b","c\\d\n"])");
    EXPECT_EQ(PlatformSpecificStringListSetting().GetCurrentPlatformValueAsString(), "[]");
    // A bool is written with a capital letter, unlike JSON's true.
    EXPECT_EQ(PlatformSpecificBoolSetting(false, true, false).GetCurrentPlatformValueAsString(), "True");
}

TEST_F(SettingsAssetTests, PrivacyTextsFallBackToTheTcfDescriptionAndLogEachBlankText) {
    // The fifth text is empty and the seventh is a single space. The empty one is logged as
    // invalid, while the blank seventh takes the value of the third, "TCF".
    PrivacyPolicyTexts texts("H", "D", "TCF", "PP", "", "OK", " ");
    EXPECT_EQ(texts.DefaultToTcfDescription, "TCF");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Invalid text! Argument: termsOfUseLinkText"));
    EXPECT_EQ(log.Lines().size(), 1u);  // nothing for the blank default-to-TCF description
    PrivacyPolicyTexts copy;
    copy.FillTexts(&texts);
    EXPECT_EQ(copy.Header, "H");
    // A null source leaves the texts copied before untouched.
    copy.FillTexts(nullptr);
    EXPECT_EQ(copy.Header, "H");
}

TEST_F(SettingsAssetTests, NewRewardedCounterStartsAtOneInSessionAndSavesLifetimeShows) {
    AdvertisingShowCounter counter(AdType::RewardedVideo, prefs);
    EXPECT_EQ(counter.ShowInSessionCounter().Count(), 1);
    EXPECT_EQ(counter.ShowInLifetimeCounter().Count(), 0);
    EXPECT_EQ(counter.RetryCounter().Count(), 0);
    // A full watch raises the lifetime count from 0 to 1 and saves it at once, so no unsaved
    // change remains.
    counter.AdFullyWatched();
    EXPECT_EQ(prefs.GetInt("Quorlane.RewardedVideoCount"), 1);
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    // A second counter on the same preferences acts as the next session and reads the saved 1
    // back.
    AdvertisingShowCounter again(AdType::RewardedVideo, prefs);
    EXPECT_EQ(again.ShowInLifetimeCounter().Count(), 1);
}

TEST_F(SettingsAssetTests, RetriesResetOnShowAndSessionCountGrows) {
    AdvertisingShowCounter counter(AdType::Interstitial, prefs);
    counter.AdLoadFailed();
    counter.AdLoadFailed();
    counter.AdLoadFailed();
    EXPECT_EQ(counter.RetryCounter().Count(), 3);
    // One shown ad clears the three failed loads and takes the session count to 2, as that count
    // starts at 1.
    counter.AdSuccessfullyShown();
    EXPECT_EQ(counter.RetryCounter().Count(), 0);
    EXPECT_EQ(counter.ShowInSessionCounter().Count(), 2);
    // These keys name stored values, so changing their spelling would lose the counts already
    // saved under them.
    EXPECT_EQ(counter.SavedKey(), "Quorlane.InterstitialVideoCount");
    EXPECT_EQ(AdvertisingShowCounter::SavedKeyFor(AdType::Banner), "Quorlane.BannerCount");
}

}  // namespace
}  // namespace sdk
