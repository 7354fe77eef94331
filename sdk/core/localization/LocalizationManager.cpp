/*
 * Fills and reads a two-level map from key to language to text. JSON input is turned into one
 * language map per key and passed to AddTranslations, so it follows the same rules as direct
 * calls: blank or Unknown input is dropped and the first text stored for a language stays.
 * Translate looks up the wanted language, then English, and logs each miss.
 */
#include "sdk/core/localization/LocalizationManager.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/json/JsonUtility.h"

#include <fmt/format.h>

namespace sdk {
namespace {
bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}
}  // namespace

// Codes match exactly, including case, so "zh_hans" or "EN" gives Unknown.
Language LocalizationManager::StringToLanguage(std::string_view code) {
    static const std::pair<std::string_view, Language> Codes[] = {
        {"en", Language::English},
        {"ru", Language::Russian},
        {"pl", Language::Polish},
        {"ja", Language::Japanese},
        {"th", Language::Thai},
        {"de", Language::German},
        {"it", Language::Italian},
        {"zh_HANS", Language::ChineseSimplified},
        {"zh_HANT", Language::ChineseTraditional},
        {"vi", Language::Vietnamese},
        {"tr", Language::Turkish},
        {"ko", Language::Korean},
        {"pt", Language::Portuguese},
        {"fr", Language::French},
        {"es", Language::Spanish},
        {"in", Language::Indonesian},
    };
    for (const auto& [text, language] : Codes)
        if (text == code) return language;
    Quorlane::Logger().LogError("Not supported language: " + std::string(code));
    return Language::Unknown;
}

void LocalizationManager::SetLanguage(Language language) {
    // Stored before the event is raised, so a listener that calls Translate(key) already gets the
    // new language. The event is raised even when the language is unchanged.
    _language = language;
    _onLanguageChanged.Invoke(language);
}

void LocalizationManager::AddTranslation(std::string_view key, Language language, std::string_view text) {
    // Checked before the map is touched, because operator[] below would create an empty entry for
    // a refused text.
    if (IsBlank(key) || language == Language::Unknown || IsBlank(text)) return;
    auto& texts = _translations[std::string(key)];
    if (texts.count(language) > 0) {
        Quorlane::Logger().LogError(fmt::format("Text for {} language already exists", engine::EnumName(language)));
        return;
    }
    texts.emplace(language, std::string(text));
}

void LocalizationManager::AddTranslations(std::string_view key, const std::map<Language, std::string>& texts) {
    if (IsBlank(key)) return;
    for (const auto& [language, text] : texts) {
        if (language == Language::Unknown || IsBlank(text)) continue;
        // Looked up inside the loop so that a key with no usable text gets no entry; Translate
        // would otherwise report a missing language instead of a missing key.
        auto& existing = _translations[std::string(key)];
        if (existing.count(language) > 0) {
            Quorlane::Logger().LogWarning(
                fmt::format("Text ({}) already presented in {}. Skipped", key, engine::EnumName(language)));
            continue;
        }
        existing.emplace(language, text);
    }
}

bool LocalizationManager::AddTranslationsFromJson(std::string_view json) {
    auto parsed = JsonUtility::Deserialize(json);
    // A valid document whose root is an array or a plain value is refused like text that does not
    // parse.
    const JsonObject* model = parsed ? parsed->As<JsonObject>() : nullptr;
    if (model == nullptr) {
        Quorlane::Logger().LogError("Failed to parse JSON: not a translations object");
        return false;
    }
    for (const auto& [key, value] : *model) {
        const JsonObject* byCode = value.As<JsonObject>();
        // One malformed member is skipped without giving up the rest, so true means that the root
        // was an object, not that texts were added.
        if (byCode == nullptr) continue;
        std::map<Language, std::string> texts;
        for (const auto& [code, text] : *byCode) {
            const std::string* s = text.As<std::string>();
            if (s == nullptr) continue;
            const Language language = StringToLanguage(code);
            if (language != Language::Unknown) texts[language] = *s;
        }
        AddTranslations(key, texts);
    }
    return true;
}

std::string LocalizationManager::Translate(std::string_view key, Language language) {
    // The map's std::less<> lets find take the string_view without building a string.
    auto it = IsBlank(key) ? _translations.end() : _translations.find(key);
    if (it == _translations.end()) {
        Quorlane::Logger().LogError("Key " + std::string(key) + " is not presented.");
        return {};
    }
    auto text = it->second.find(language);
    if (text != it->second.end()) return text->second;
    Quorlane::Logger().LogWarning(
        fmt::format("Text with key:{} in not presented in {}", key, engine::EnumName(language)));
    // English has no further fallback. A German request for a key with only English text goes on
    // below and returns the English one; with neither, the result is empty.
    if (language == Language::English) return {};
    Quorlane::Logger().LogInfo(
        fmt::format("Trying to get text ({}) in default language: {}", key, engine::EnumName(Language::English)));
    auto english = it->second.find(Language::English);
    return english != it->second.end() ? english->second : std::string();
}

}  // namespace sdk
