#include "engine/text/utf16.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf16, LengthsAndConversions) {
    EXPECT_EQ(engine::Utf16Length("abc"), 3u);
    EXPECT_EQ(engine::Utf16Length("héllo"), 5u);
    EXPECT_EQ(engine::Utf16Length("€"), 1u);
    EXPECT_EQ(engine::Utf16Length("😀"), 2u);  // outside the BMP: a surrogate pair
    EXPECT_EQ(engine::Utf8ToUtf16("a😀"), (std::u16string{u'a', 0xD83D, 0xDE00}));
    EXPECT_EQ(engine::Utf16ToUtf8(u"a\U0001F600é"), "a😀é");
    EXPECT_EQ(engine::Utf16Truncate("ab😀c", 3), "ab");  // never half a pair
    EXPECT_EQ(engine::Utf16Truncate("ab😀c", 4), "ab😀");
}

TEST(Utf16, MalformedInputBecomesReplacementCharacters) {
    EXPECT_EQ(engine::Utf8ToUtf16("a\xFF"
                                  "b"),
              (std::u16string{u'a', 0xFFFD, u'b'}));
    EXPECT_EQ(engine::Utf8ToUtf16("\xC0\xAF"), (std::u16string{0xFFFD, 0xFFFD}));              // overlong
    EXPECT_EQ(engine::Utf8ToUtf16("\xED\xA0\x80"), (std::u16string{0xFFFD, 0xFFFD, 0xFFFD}));  // surrogate
    EXPECT_EQ(engine::Utf8ToUtf16("\xE2\x82"), (std::u16string{0xFFFD}));                      // cut short
    EXPECT_EQ(engine::Utf16ToUtf8(std::u16string{0xD800, u'x'}), "\xEF\xBF\xBDx");
    EXPECT_FALSE(engine::IsValidUtf8("a\xFF"));
    EXPECT_TRUE(engine::IsValidUtf8("héllo 😀"));
}

TEST(Utf16, EachWayOfReplacingMalformedUtf8) {
    struct Case {
        const char* text;
        std::u16string perSequence;
        std::u16string perByte;
    };
    const Case cases[] = {
        {"a\xFFx", {u'a', 0xFFFD, u'x'}, {u'a', 0xFFFD, u'x'}},                // a byte no character starts with
        {"a\xE2\x82", {u'a', 0xFFFD}, {u'a', 0xFFFD, 0xFFFD}},                 // cut short
        {"\xF0\x9F\x98", {0xFFFD}, {0xFFFD, 0xFFFD, 0xFFFD}},                  // cut short before the last byte
        {"\xE2\x82(x", {0xFFFD, u'(', u'x'}, {0xFFFD, 0xFFFD, u'(', u'x'}},    // broken by ASCII
        {"\xE2\x82\xE2\x82\xAC", {0xFFFD, 0x20AC}, {0xFFFD, 0xFFFD, 0x20AC}},  // broken by a new lead
        {"\xC0\xAF", {0xFFFD, 0xFFFD}, {0xFFFD, 0xFFFD}},                      // overlong
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}, {0xFFFD, 0xFFFD, 0xFFFD}},  // a surrogate
        {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}, {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},   // > U+10FFFF
        {"h\xC3\xA9\xF0\x9F\x98\x80", {u'h', 0xE9, 0xD83D, 0xDE00}, {u'h', 0xE9, 0xD83D, 0xDE00}},  // well formed
        {"\xF0\x90\x80\x80", {0xD800, 0xDC00}, {0xD800, 0xDC00}},  // the first character past the BMP
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::Utf8ToUtf16(c.text, engine::Utf8Errors::PerSequence), c.perSequence) << c.text;
        EXPECT_EQ(engine::Utf8ToUtf16(c.text, engine::Utf8Errors::PerByte), c.perByte) << c.text;
    }
    EXPECT_EQ(engine::Utf8ToUtf16("a\xE2\x82"), (std::u16string{u'a', 0xFFFD}));  // per sequence unless asked
}

}  // namespace
