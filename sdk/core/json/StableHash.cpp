/*
 * Hashes UTF-16 units in two chains, even and odd positions; the UTF-8 overload converts first and
 * shares the loop.
 */
#include "sdk/core/json/StableHash.h"

#include "engine/text/utf16.h"

namespace sdk {

std::int32_t StableHash(std::u16string_view units) {
    std::uint32_t first = 5381;
    std::uint32_t second = 5381;
    for (std::size_t i = 0; i < units.size() && units[i] != u'\0'; ++i) {
        if (i % 2 == 0)
            first = (first * 33u) ^ units[i];
        else
            second = (second * 33u) ^ units[i];
    }
    // Unsigned arithmetic lets overflow wrap; empty text gives 371857150.
    return static_cast<std::int32_t>(first + second * 1566083941u);
}

std::int32_t StableHash(std::string_view utf8Text) {
    // Stored hashes were taken with one U+FFFD per bad byte.
    return StableHash(engine::Utf8ToUtf16(utf8Text, engine::Utf8Errors::PerByte));
}

}  // namespace sdk
