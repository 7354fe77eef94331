#include "engine/text/base64.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Base64, Rfc4648TestVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(engine::Base64Encode(std::string_view(plain)), encoded);
        std::string decoded = "untouched";
        ASSERT_TRUE(engine::Base64Decode(encoded, decoded)) << encoded;
        EXPECT_EQ(decoded, plain);
    }
}

TEST(Base64, EveryByteValueRoundTrips) {
    std::vector<std::uint8_t> bytes(4096);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
    const std::string text = engine::Base64Encode(bytes);
    EXPECT_EQ(text.size(), 5464u);  // a saved grass chunk
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(engine::Base64Decode(text, back));
    EXPECT_EQ(back, bytes);
}

TEST(Base64, BadInputIsRefused) {
    const char* bad[] = {
        "Zg",        // missing padding
        "Zg=",       // short group
        "Z===",      // too much padding
        "Zg==Zg==",  // padding in the middle
        "Z=g=",      // data after padding
        "Zm9v!A==",  // outside the alphabet
        "Zm9-",      // the URL alphabet is not this one
        "Zm 9v",     // spaces
        "Zm9v\n",    // line break
        "=",
    };
    for (const char* text : bad) {
        std::vector<std::uint8_t> out{1, 2, 3};
        EXPECT_FALSE(engine::Base64Decode(text, out)) << text;
        EXPECT_EQ(out, (std::vector<std::uint8_t>{1, 2, 3})) << text;  // untouched
    }
}

}  // namespace
