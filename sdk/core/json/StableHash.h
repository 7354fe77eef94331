#pragma once
// The SDK's stable 32-bit text hash: the value under which it stores texts it has already handled
// (user ids, conversion data, the install deep link). It is not randomised, so a stored value stays
// valid from launch to launch; changing it would make every stored hash look new.

#include <cstdint>
#include <string_view>

namespace sdk {

// Two interleaved djb2-xor chains over the text's UTF-16 code units, up to the first NUL.
std::int32_t StableHash(std::string_view utf8Text);
std::int32_t StableHash(std::u16string_view units);

}  // namespace sdk
