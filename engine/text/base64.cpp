/*
 * Converts between bytes and text by packing three bytes into a 24-bit group and reading it as
 * four 6-bit alphabet indexes, or the reverse. The encoding overloads all end in the one that
 * writes to a caller's string, and both decoding overloads share one template. The reverse table
 * is built at compile time from the same alphabet, so the two directions cannot drift apart.
 */
#include "engine/text/base64.h"

#include <array>

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps a byte to its 6-bit value, with -1 for bytes outside the alphabet. The loop stops at 64 to
// leave out the string's terminating zero.
constexpr std::array<int8_t, 256> MakeReverse() {
    std::array<int8_t, 256> table{};
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr std::array<int8_t, 256> kReverse = MakeReverse();

template <typename Out>
bool Decode(std::string_view text, Out& out) {
    // Empty text passes this test, skips the loop and decodes to no bytes.
    if (text.size() % 4 != 0) return false;
    // Filled separately and moved out at the end, so an error in a late group does not leave
    // partial output.
    Out bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int values[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char ch = text[i + static_cast<size_t>(k)];
            if (ch == '=') {
                // Padding only in the last group, only in its last two places, and only at its end.
                if (!last || k < 2) return false;
                ++padding;
                // Padding counts as zero bits so the group can still be assembled; the padding
                // count then decides how many bytes are kept.
                values[k] = 0;
                continue;
            }
            // An alphabet character after "=" in the same group is refused, as in "TQ=E".
            if (padding > 0) return false;
            values[k] = kReverse[static_cast<unsigned char>(ch)];
            if (values[k] < 0) return false;
        }
        // For "TWE=" the values 19, 22, 4 and 0 combine to 0x4D6100. With one padding character
        // the first two bytes are kept, giving "Ma".
        const uint32_t group = (static_cast<uint32_t>(values[0]) << 18) | (static_cast<uint32_t>(values[1]) << 12) |
                               (static_cast<uint32_t>(values[2]) << 6) | static_cast<uint32_t>(values[3]);
        // Stray bits under the padding are ignored, as the platform's own decoder does.
        bytes.push_back(static_cast<typename Out::value_type>((group >> 16) & 0xff));
        if (padding < 2) bytes.push_back(static_cast<typename Out::value_type>((group >> 8) & 0xff));
        if (padding < 1) bytes.push_back(static_cast<typename Out::value_type>(group & 0xff));
    }
    out = std::move(bytes);
    return true;
}

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    Base64Encode(bytes, out);
    return out;
}

// The input must not view the storage of out, which is cleared and written while the input is
// still being read.
void Base64Encode(std::span<const std::uint8_t> bytes, std::string& out) {
    out.clear();
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += kAlphabet[(group >> 6) & 63];
        out += kAlphabet[group & 63];
    }
    // One or two bytes are left over, and the missing low bits are zero. A lone "M" (77) splits
    // into 19 and 16, giving "TQ=="; two bytes fill three characters and need one "=".
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t group = uint32_t{bytes[i]} << 16;
        if (rest == 2) group |= uint32_t{bytes[i + 1]} << 8;
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        out += '=';
    }
}

std::string Base64Encode(std::string_view bytes) {
    return Base64Encode(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

bool Base64Decode(std::string_view text, std::vector<std::uint8_t>& out) {
    return Decode(text, out);
}
bool Base64Decode(std::string_view text, std::string& out) {
    return Decode(text, out);
}

}  // namespace engine
