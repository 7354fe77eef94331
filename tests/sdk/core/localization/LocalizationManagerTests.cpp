/*
 * Follows texts from being added, one by one or as JSON, to being looked up in a given or current
 * language, and checks the log line left by each failed step.
 */
#include "sdk/core/localization/LocalizationManager.h"
#include "tests/sdk/core/SdkFixture.h"

namespace sdk {
namespace {

using engine::LogLevel;

class LocalizationManagerTests : public testing::QuorlaneFixture {};

TEST_F(LocalizationManagerTests, TranslationsFallBackToEnglish) {
    LocalizationManager texts;
    texts.AddTranslation("accept", Language::English, "Accept");
    texts.AddTranslation("accept", Language::German, "Annehmen");
    texts.AddTranslation("accept", Language::German, "Zweimal");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Text for German language already exists"));
    EXPECT_EQ(texts.Translate("accept", Language::German), "Annehmen");
    EXPECT_EQ(texts.Translate("accept", Language::French), "Accept");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Text with key:accept in not presented in French"));
    // A missing language falls back to English with a warning, but a missing key has nothing to
    // fall back to and gives empty text with an error.
    EXPECT_EQ(texts.Translate("nope"), "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Key nope is not presented."));
    EXPECT_EQ(LocalizationManager::StringToLanguage("zh_HANT"), Language::ChineseTraditional);
    EXPECT_EQ(LocalizationManager::StringToLanguage("xx"), Language::Unknown);
    EXPECT_TRUE(texts.AddTranslationsFromJson(R"({"hello":{"en":"Hello","ru":"Privet"}})"));
    texts.SetLanguage(Language::Russian);
    // Called without a language, Translate uses the one set just before.
    EXPECT_EQ(texts.Translate("hello"), "Privet");
    EXPECT_FALSE(texts.AddTranslationsFromJson("[1"));
}

}  // namespace
}  // namespace sdk
