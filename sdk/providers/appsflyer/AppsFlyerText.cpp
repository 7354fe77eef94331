/*
 * Compares keys without regard to letter case and builds a filtered, sorted copy of a JSON object
 * from those comparisons. The copy is made in two passes: entries are picked as pointers in source
 * order, then sorted and copied out.
 */
#include "sdk/providers/appsflyer/AppsFlyerText.h"

#include "sdk/core/Quorlane.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace sdk::appsflyer {

namespace {
char Lower(char c) {
    // std::tolower is undefined for negative values other than EOF, which a plain char can hold,
    // hence the cast.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}
}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads a.size() characters from b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool LessIgnoreCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Lower(x) < Lower(y); });
}

bool IsBlank(std::string_view text) {
    // True for empty text too.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

JsonObject FilteredSortedIgnoreCase(const JsonObject& data, std::initializer_list<std::string_view> dropped,
                                    std::string_view logTag) {
    // Pointers into data, so it must stay unchanged until the copy below. Example: keys b, A, B
    // with nothing dropped keep b and A, log B, and come out as A, b.
    std::vector<const JsonObject::Entry*> kept;
    for (const auto& entry : data) {
        const bool drop = std::any_of(dropped.begin(), dropped.end(),
                                      [&](std::string_view key) { return EqualsIgnoreCase(entry.first, key); });
        if (drop) continue;
        const bool duplicate = std::any_of(kept.begin(), kept.end(), [&](const JsonObject::Entry* other) {
            return EqualsIgnoreCase(other->first, entry.first);
        });
        if (duplicate) {
            Quorlane::Logger().LogWarning(fmt::format(
                "{}: key '{}' repeats another key but for letter case; the first is kept", logTag, entry.first));
            continue;
        }
        kept.push_back(&entry);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const JsonObject::Entry* a, const JsonObject::Entry* b) {
        return LessIgnoreCase(a->first, b->first);
    });
    JsonObject out;
    for (const auto* entry : kept) out.Set(entry->first, entry->second);
    return out;
}

}  // namespace sdk::appsflyer
