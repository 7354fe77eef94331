/*
 * Sets the contract between code that fills the translations and code that shows them. SetLanguage
 * chooses the language for the one-argument Translate, and the event lets listeners refresh their
 * texts. The Language values key the texts, and the name table at the end supplies their names for
 * log lines.
 */
#pragma once
// The SDK's small translation table (privacy window, consent texts): key -> language -> text,
// with English as the fallback language.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/utils/Event.h"

#include "engine/text/EnumNames.h"

#include <map>
#include <string>
#include <string_view>

namespace sdk {

// Unknown is zero, so a value-initialised Language names no real language; LocalizationManager
// stores no text under it.
enum class Language {
    Unknown = 0,
    English,
    Russian,
    Polish,
    Japanese,
    Thai,
    German,
    Italian,
    ChineseSimplified,
    ChineseTraditional,
    Vietnamese,
    Turkish,
    Korean,
    Portuguese,
    French,
    Spanish,
    Indonesian,
};

class ILocalizationManager {
public:
    virtual ~ILocalizationManager() = default;
    virtual Event<Language>& OnLanguageChanged() = 0;
    virtual void SetLanguage(Language language) = 0;
    virtual void AddTranslation(std::string_view key, Language language, std::string_view text) = 0;
    virtual void AddTranslations(std::string_view key, const std::map<Language, std::string>& texts) = 0;
    // A JSON model {"key": {"en": "text", ...}, ...}; false (logged) when it does not parse.
    virtual bool AddTranslationsFromJson(std::string_view json) = 0;
    virtual std::string Translate(std::string_view key) = 0;
    virtual std::string Translate(std::string_view key, Language language) = 0;
};

}  // namespace sdk

// A new Language needs an entry here as well, since log messages take its name from EnumName. The
// specialisation stands outside namespace sdk because C++ requires a namespace that encloses the
// engine template.
template <>
struct engine::EnumNames<sdk::Language> {
    using L = sdk::Language;
    static constexpr engine::EnumEntry<L> Entries[] = {
        {L::Unknown, "Unknown"},
        {L::English, "English"},
        {L::Russian, "Russian"},
        {L::Polish, "Polish"},
        {L::Japanese, "Japanese"},
        {L::Thai, "Thai"},
        {L::German, "German"},
        {L::Italian, "Italian"},
        {L::ChineseSimplified, "ChineseSimplified"},
        {L::ChineseTraditional, "ChineseTraditional"},
        {L::Vietnamese, "Vietnamese"},
        {L::Turkish, "Turkish"},
        {L::Korean, "Korean"},
        {L::Portuguese, "Portuguese"},
        {L::French, "French"},
        {L::Spanish, "Spanish"},
        {L::Indonesian, "Indonesian"},
    };
};

QUORLANE_TYPE(sdk::ILocalizationManager);
