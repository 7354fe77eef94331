#pragma once
// UTF-8 <-> UTF-16 for texts whose lengths, limits or values were defined in UTF-16 code units
// (the platform's string length), e.g. a field cut to N characters, a key length limit, a hash.
// Malformed UTF-8 (stray bytes, overlong forms, surrogates) becomes U+FFFD, one per bad
// sequence unless asked for one per byte; an unpaired surrogate in UTF-16 becomes U+FFFD too.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// How many U+FFFD a malformed stretch of UTF-8 becomes.
enum class Utf8Errors {
    // One per maximal bad subpart (the Unicode recommendation): "\xE2\x82" is one.
    PerSequence,
    // One per byte that is not part of a well-formed character: "\xE2\x82" is two. For values
    // that were computed this way and are stored.
    PerByte,
};

std::u16string Utf8ToUtf16(std::string_view text, Utf8Errors errors = Utf8Errors::PerSequence);
std::string Utf16ToUtf8(std::u16string_view text);
// The text's length in UTF-16 code units (characters outside the BMP count 2).
std::size_t Utf16Length(std::string_view text);
// The longest prefix of whole characters that is at most `maxUnits` UTF-16 units long.
std::string Utf16Truncate(std::string_view text, std::size_t maxUnits);
// Whether the text is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

}  // namespace engine
