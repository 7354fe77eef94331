#pragma once
// Bits of one consent-string segment, most significant first, as Base64url gives them. Bits are
// held as bytes of 0 or 1; they become "0"/"1" text only inside error messages.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

class TcfBits {
public:
    TcfBits() = default;
    explicit TcfBits(std::vector<std::uint8_t> bits) : _bits(std::move(bits)) {}

    // Decodes URL-safe Base64 without padding; throws DecodingException
    // "Undecodable Base64URL string" for any other character.
    static TcfBits FromBase64Url(std::string_view text);

    std::size_t Size() const { return _bits.size(); }
    bool At(std::size_t i) const { return _bits[i] != 0; }

    // Bits [from, from + count); throws SubstringException past the end.
    TcfBits Sub(std::size_t from, std::size_t count) const;
    // The unsigned value of bits [from, from + count), count at most 64; throws
    // SubstringException past the end.
    std::uint64_t Read(std::size_t from, std::size_t count) const;
    bool Fits(std::size_t from, std::size_t count) const {
        return from <= _bits.size() && count <= _bits.size() - from;
    }

    std::string Text() const;

private:
    std::vector<std::uint8_t> _bits;
};

// Binary digits of `value`, most significant first, padded with "0" to `width`; a value of 0
// or below gives only padding. Throws EncodingException when the value needs more bits.
std::string EncodeBits(long long value, int width);

}  // namespace sdk
