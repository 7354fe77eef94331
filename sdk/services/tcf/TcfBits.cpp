/*
 * Turns Base64url text into single bits and reads numbers and slices back out of them. Each
 * character adds six bits, so the size of a decoded segment is a multiple of six and it may end in
 * bits no field uses. Sub and Read throw past the end and never return a partial value, which is
 * how the field decoder notices text that was cut short.
 */
#include "sdk/services/tcf/TcfBits.h"

#include "sdk/services/tcf/TcfExceptions.h"

namespace sdk {

namespace {

int Base64UrlValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    // Also the answer for "+", "/" and "=", so ordinary or padded Base64 is refused.
    return -1;
}

}  // namespace

TcfBits TcfBits::FromBase64Url(std::string_view text) {
    std::vector<std::uint8_t> bits;
    bits.reserve(text.size() * 6);
    for (char c : text) {
        int v = Base64UrlValue(c);
        if (v < 0) throw DecodingException("Undecodable Base64URL string");
        // "C" has value 2 and adds 000010. Six bits hold any value up to 63, so EncodeBits cannot
        // throw here.
        for (char b : EncodeBits(v, 6)) bits.push_back(b == '1' ? 1 : 0);
    }
    return TcfBits(std::move(bits));
}

TcfBits TcfBits::Sub(std::size_t from, std::size_t count) const {
    if (!Fits(from, count))
        throw SubstringException("Bits " + std::to_string(from) + " to " + std::to_string(from + count) +
                                 " are out of a segment of " + std::to_string(_bits.size()) + " bits");
    return TcfBits(std::vector<std::uint8_t>(_bits.begin() + static_cast<std::ptrdiff_t>(from),
                                             _bits.begin() + static_cast<std::ptrdiff_t>(from + count)));
}

std::uint64_t TcfBits::Read(std::size_t from, std::size_t count) const {
    if (!Fits(from, count))
        throw SubstringException("Bits " + std::to_string(from) + " to " + std::to_string(from + count) +
                                 " are out of a segment of " + std::to_string(_bits.size()) + " bits");
    std::uint64_t v = 0;
    // Bits 000101 give 5; a count of 0 gives 0.
    for (std::size_t i = 0; i < count; ++i) v = (v << 1) | _bits[from + i];
    return v;
}

std::string TcfBits::Text() const {
    std::string s;
    s.reserve(_bits.size());
    for (auto b : _bits) s.push_back(b ? '1' : '0');
    return s;
}

std::string EncodeBits(long long value, int width) {
    std::string digits;
    // 5 gives 101, which width 8 pads to 00000101; 64 needs seven digits and fails for width 6.
    for (long long v = value; v > 0; v >>= 1) digits.insert(digits.begin(), static_cast<char>('0' + (v & 1)));
    if (static_cast<int>(digits.size()) > width)
        throw EncodingException("Numeric value '" + std::to_string(value) +
                                "' is too large for a bit string length of '" + std::to_string(width) + "'");
    return std::string(static_cast<std::size_t>(width) - digits.size(), '0') + digits;
}

}  // namespace sdk
