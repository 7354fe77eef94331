#pragma once
// Standard Base64 (RFC 4648 section 4, "+/" alphabet, "=" padding), used for saved byte blobs
// such as the grass cut mask. Decoding is strict: the text must be whole 4-character groups of
// the alphabet with padding only at the end; spaces and line breaks are refused too.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string Base64Encode(std::span<const std::uint8_t> bytes);
// The same text into out (cleared first; its storage is kept).
void Base64Encode(std::span<const std::uint8_t> bytes, std::string& out);
std::string Base64Encode(std::string_view bytes);

// False (and `out` untouched) on any text that is not padded Base64.
bool Base64Decode(std::string_view text, std::vector<std::uint8_t>& out);
bool Base64Decode(std::string_view text, std::string& out);

}  // namespace engine
