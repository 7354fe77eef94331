#pragma once
// UTF-8 <-> UTF-16 helpers for the places where the SDK's behaviour is defined on 16-bit code
// units (the stable text hash, \u escapes of the JSON codec). Bad UTF-8 reads as U+FFFD.

#include <cstdint>
#include <string>
#include <string_view>

namespace sdk::utf16 {

std::u16string FromUtf8(std::string_view text);
// Appends one code point as UTF-8; surrogates and values above U+10FFFF become U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace sdk::utf16
