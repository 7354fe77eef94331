#pragma once
// The locator's ILocalizationManager: an in-memory table filled by the modules that show texts.

#include "sdk/core/localization/ILocalizationManager.h"

namespace sdk {

class LocalizationManager final : public ILocalizationManager {
public:
    // "en", "ru", ... "zh_HANS", "zh_HANT", "in"; anything else logs and gives Unknown.
    static Language StringToLanguage(std::string_view code);

    Event<Language>& OnLanguageChanged() override { return _onLanguageChanged; }
    void SetLanguage(Language language) override;
    void AddTranslation(std::string_view key, Language language, std::string_view text) override;
    void AddTranslations(std::string_view key, const std::map<Language, std::string>& texts) override;
    bool AddTranslationsFromJson(std::string_view json) override;
    std::string Translate(std::string_view key) override { return Translate(key, _language); }
    std::string Translate(std::string_view key, Language language) override;

    Language CurrentLanguage() const { return _language; }

private:
    std::map<std::string, std::map<Language, std::string>, std::less<>> _translations;
    Language _language = Language::English;
    Event<Language> _onLanguageChanged;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::LocalizationManager, sdk::ILocalizationManager);
