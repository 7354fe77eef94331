#include "engine/text/Uri.h"
#include "engine/text/utf16.h"

#include <gtest/gtest.h>

namespace {

TEST(Uri, ParsesTheParts) {
    engine::Uri uri;
    ASSERT_TRUE(engine::Uri::TryParse("HTTPS://user@example.com:8080/a/b?level=3&promo=true&name=x%20y#top", uri));
    EXPECT_EQ(uri.Scheme(), "https");
    EXPECT_EQ(uri.UserInfo(), "user");
    EXPECT_EQ(uri.Host(), "example.com");
    EXPECT_EQ(uri.Port(), 8080);
    EXPECT_EQ(uri.Path(), "/a/b");
    EXPECT_EQ(uri.Query(), "level=3&promo=true&name=x%20y");
    EXPECT_EQ(uri.Fragment(), "top");
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(uri.QueryPairs(), (Pairs{{"level", "3"}, {"promo", "true"}, {"name", "x y"}}));

    ASSERT_TRUE(engine::Uri::TryParse("mowland://open/island", uri));
    EXPECT_EQ(uri.Host(), "open");
    EXPECT_EQ(uri.Path(), "/island");
    EXPECT_EQ(uri.Port(), -1);

    ASSERT_TRUE(engine::Uri::TryParse("mailto:someone@example.com", uri));
    EXPECT_FALSE(uri.HasAuthority());
    EXPECT_EQ(uri.Path(), "someone@example.com");

    ASSERT_TRUE(engine::Uri::TryParse("http://[::1]:80/", uri));
    EXPECT_EQ(uri.Host(), "[::1]");
    EXPECT_EQ(uri.Port(), 80);
}

TEST(Uri, RefusesWhatIsNotAnAbsoluteUri) {
    const char* bad[] = {
        "",           "example.com/path", "/relative",     ":nothing", "1http://x", "http://exa mple.com",
        "http://x\n", "http://x:99999/",  "http://x:12a/", "ht tp://x"};
    for (const char* text : bad) {
        engine::Uri uri;
        EXPECT_FALSE(engine::Uri::TryParse(text, uri)) << text;
    }
}

TEST(Uri, PercentEncodingOfQueryValues) {
    EXPECT_EQ(engine::PercentEncode("Pixel 7 Pro"), "Pixel%207%20Pro");
    EXPECT_EQ(engine::PercentEncode("a&b=c/d?e+f"), "a%26b%3Dc%2Fd%3Fe%2Bf");
    EXPECT_EQ(engine::PercentEncode("Az09-_.~"), "Az09-_.~");
    EXPECT_EQ(engine::PercentEncode("é"), "%C3%A9");
    std::string out;
    ASSERT_TRUE(engine::PercentDecode("%C3%a9+x", out));
    EXPECT_EQ(out, "é+x");
    EXPECT_FALSE(engine::PercentDecode("%4", out));
    EXPECT_FALSE(engine::PercentDecode("%zz", out));
}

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

}  // namespace
