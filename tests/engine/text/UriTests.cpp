/*
 * Checks how absolute URIs are split into parts, which texts are refused, and how query values are
 * percent-encoded and decoded. The scheme comes back in lower case, and a URI may lack an
 * authority, as mailto does. Encoding and decoding work on UTF-8 bytes, not on characters.
 */
#include "engine/text/Uri.h"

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
    // Query() above keeps the raw text, while the pairs are decoded: "x%20y" becomes "x y".
    EXPECT_EQ(uri.QueryPairs(), (Pairs{{"level", "3"}, {"promo", "true"}, {"name", "x y"}}));

    ASSERT_TRUE(engine::Uri::TryParse("mowland://open/island", uri));
    EXPECT_EQ(uri.Host(), "open");
    EXPECT_EQ(uri.Path(), "/island");
    // The same object is parsed into again, so the 8080 from before must give way to -1, which
    // stands for no port.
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
    // One character but two UTF-8 bytes, C3 and A9, each escaped by itself.
    EXPECT_EQ(engine::PercentEncode("é"), "%C3%A9");
    std::string out;
    ASSERT_TRUE(engine::PercentDecode("%C3%a9+x", out));
    // Lower-case hex digits are accepted, and a plus stays a plus instead of turning into a space
    // as in form data.
    EXPECT_EQ(out, "é+x");
    EXPECT_FALSE(engine::PercentDecode("%4", out));
    EXPECT_FALSE(engine::PercentDecode("%zz", out));
}

}  // namespace
