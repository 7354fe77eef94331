/*
 * Pins down how JSON text becomes a value tree and how a tree becomes text again, how numbers are
 * formatted and parsed, and which hash a text gets. Reading tests first check that Deserialize
 * gave a result, since bad text gives none, and then reach into the tree through the pointers
 * returned by As. Writing tests compare whole strings, so key order, escapes and spacing all
 * count. Tables of cases cover the inputs with many edges, such as broken UTF-8 and rounding. The
 * process locale is the one piece of global state changed here, and the test that changes it puts
 * it back.
 */
#include "sdk/core/json/JsonUtility.h"
#include "sdk/core/json/StableHash.h"
#include "sdk/core/json/ValueUtility.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <clocale>
#include <iomanip>
#include <limits>

namespace sdk {
namespace {

TEST(JsonUtilityTests, ReadsArrayOfMixedValuesWithTheirKinds) {
    auto value = JsonUtility::Deserialize(R"([1, 2.5, "a", true, null])");
    ASSERT_TRUE(value);
    const JsonArray* array = value->As<JsonArray>();
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->size(), 5u);
    EXPECT_EQ(*(*array)[0].As<std::int32_t>(), 1);
    EXPECT_FLOAT_EQ(*(*array)[1].As<float>(), 2.5f);
    EXPECT_EQ(*(*array)[2].As<std::string>(), "a");
    EXPECT_EQ(*(*array)[3].As<bool>(), true);
    EXPECT_TRUE((*array)[4].IsNull());
}

TEST(JsonUtilityTests, ObjectsKeepTheLastOfARepeatedKey) {
    auto value = JsonUtility::Deserialize(R"({"a":1,"b":{"c":[]},"a":2})");
    ASSERT_TRUE(value);
    const JsonObject* object = value->As<JsonObject>();
    ASSERT_NE(object, nullptr);
    // The repeated "a" takes one entry, not two, so three pairs in the text leave two keys.
    EXPECT_EQ(object->Size(), 2u);
    EXPECT_EQ(*object->Find("a")->As<std::int32_t>(), 2);
    EXPECT_TRUE(object->Find("b")->As<JsonObject>()->Find("c")->Is<JsonArray>());
}

TEST(JsonUtilityTests, ReadsEscapesIncludingSurrogatePairs) {
    auto value = JsonUtility::Deserialize(R"("q\"b\\s\/n\nt\tu\u00e9\ud83d\ude00")");
    ASSERT_TRUE(value);
    EXPECT_EQ(*value->As<std::string>(), "q\"b\\s/n\nt\tu\xC3\xA9\xF0\x9F\x98\x80");
}

TEST(JsonUtilityTests, TextThatIsNotJsonGivesNothing) {
    // Besides truncated text, the list holds a missing colon, text after a complete value, a
    // trailing comma, a whole number too large for 64 bits and an unknown escape. Each must fail
    // the entire read; no partial tree is returned.
    for (const char* text : {"", "{", "[1,", "{\"a\" 1}", "nope", "\"open", "[1] x", "{\"a\":1,}",
                             "99999999999999999999", "\"bad \\q escape\""}) {
        EXPECT_FALSE(JsonUtility::Deserialize(text)) << text;
    }
}

TEST(JsonUtilityTests, LargeWholeNumbersWidenAndExponentsReadAsFloats) {
    // 1700000000000 is above 2147483647 and so is held as 64 bits, while 2147483647 itself still
    // fits 32. The exponent alone makes 1e3 a float, although its value is whole.
    auto value = JsonUtility::Deserialize("[1700000000000, 2147483647, 1e3]");
    ASSERT_TRUE(value);
    const JsonArray& array = *value->As<JsonArray>();
    EXPECT_EQ(*array[0].As<std::int64_t>(), 1700000000000LL);
    EXPECT_EQ(*array[1].As<std::int32_t>(), 2147483647);
    EXPECT_FLOAT_EQ(*array[2].As<float>(), 1000.0f);
}

TEST(JsonUtilityTests, DeepNestingGivesNothingInsteadOfOverflowingTheStack) {
    // The brackets are never closed, so the text is invalid at any depth. What matters is that the
    // call returns at all: one stack frame per bracket would mean 100000 nested calls.
    std::string deep(100000, '[');
    EXPECT_FALSE(JsonUtility::Deserialize(deep));
}

TEST(JsonUtilityTests, WritesDictionaryWithoutBlanksAndWithADecimalPointUnderAnyLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because the pointer from setlocale may refer to storage that the next setlocale call
    // overwrites.
    std::string saved = previous ? previous : "C";
    // When the locale is missing, setlocale returns null and changes nothing, so the test still
    // passes but then runs under the locale already set.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // a decimal-comma locale, where installed
    JsonObject object;
    object.Set("k", JsonValue(0.5f));
    EXPECT_EQ(JsonUtility::Serialize(JsonValue(object)), R"({"k":0.5})");
    // The locale belongs to the whole process, so tests that run later would inherit it. The check
    // above is an EXPECT, which does not leave the function on failure, so this line is still
    // reached.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(JsonUtilityTests, WritesEveryKindOfValue) {
    // The keys are not in alphabetical order, and the expected text lists them as they were set,
    // so this also holds the writer to insertion order.
    JsonObject object;
    object.Set("n", JsonValue());
    object.Set("t", JsonValue(true));
    object.Set("c", JsonValue('x'));
    object.Set("i", JsonValue(-7));
    // The cast has to come before the shift: 1 << 40 does not fit a 32-bit int, while the 64-bit
    // shift gives 1099511627776.
    object.Set("l", JsonValue(static_cast<std::int64_t>(1) << 40));
    object.Set("u", JsonValue(std::numeric_limits<std::uint64_t>::max()));
    object.Set("d", JsonValue(0.1));
    object.Set("a", JsonValue(JsonArray{JsonValue(1), JsonValue("s")}));
    EXPECT_EQ(JsonUtility::Serialize(JsonValue(object)),
              R"({"n":null,"t":true,"c":"x","i":-7,"l":1099511627776,"u":18446744073709551615,"d":0.1,"a":[1,"s"]})");
}

TEST(JsonUtilityTests, EscapesControlAndNonAsciiCharacters) {
    EXPECT_EQ(JsonUtility::Serialize(JsonValue("a\"b\\c\b\f\n\r\t/\x01")), R"("a\"b\\c\b\f\n\r\t/\u0001")");
    // U+00E9 and U+1F600 as UTF-16 code units.
    EXPECT_EQ(JsonUtility::Serialize(JsonValue("\xC3\xA9\xF0\x9F\x98\x80")), R"("\u00e9\ud83d\ude00")");
}

// Text of printable ASCII alone is written as it is; one character needing an escape anywhere
// in it (at either end of the printable range, a quote, a backslash, a high byte) is escaped.
struct TextCase {
    const char* name;
    std::string text;
    std::string json;
    // GoogleTest calls this to describe a failing case, so the report shows the label instead of
    // raw bytes.
    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

class JsonTextTests : public ::testing::TestWithParam<TextCase> {};

TEST_P(JsonTextTests, WritesPlainTextAsItIsAndEscapesTheRest) {
    EXPECT_EQ(JsonUtility::Serialize(JsonValue(GetParam().text)), GetParam().json);
}

// Space (0x20) and tilde (0x7E) are the ends of the printable range, and their neighbours 0x1F and
// 0x7F must be escaped. Quotes and backslashes sit at the very end or start to catch a scan that
// skips the first or last character. GoogleTest allows only letters, digits and underscores in
// test names, and these labels contain spaces, so they pass through CaseName.
INSTANTIATE_TEST_SUITE_P(Texts, JsonTextTests,
                         ::testing::Values(TextCase{"empty", "", R"("")"},
                                           TextCase{"plain", "ad_interstitial_request", R"("ad_interstitial_request")"},
                                           TextCase{"space and tilde", " ~", R"(" ~")"},
                                           TextCase{"last control", "a\x1f", R"("a\u001f")"},
                                           TextCase{"delete", "\x7f", R"("\u007f")"},
                                           TextCase{"quote at the end", "ab\"", R"("ab\"")"},
                                           TextCase{"backslash at the start", "\\ab", R"("\\ab")"},
                                           TextCase{"high byte", "caf\xC3\xA9", R"("caf\u00e9")"}),
                         [](const auto& info) { return engine::testing::CaseName(info.param.name); });

TEST(JsonUtilityTests, EachByteOfMalformedUtf8IsWrittenAsOneReplacementCharacter) {
    struct Case {
        const char* text;
        const char* json;
    };
    const Case cases[] = {
        {"a\xE2\x82", R"("a\ufffd\ufffd")"},          // cut short
        {"\xF0\x9F\x98", R"("\ufffd\ufffd\ufffd")"},  // cut short before the last byte
        {"\xE2\x82(x", R"("\ufffd\ufffd(x")"},        // broken by an ASCII byte
        {"a\xFFx", R"("a\ufffdx")"},                  // a byte no character starts with
        {"\xC0\xAF", R"("\ufffd\ufffd")"},            // overlong
        {"\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},  // a surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(JsonUtility::Serialize(JsonValue(c.text)), c.json) << c.json;
}

TEST(JsonUtilityTests, EscapedSurrogateWithoutItsPartnerReadsAsOneReplacementCharacter) {
    struct Case {
        const char* json;
        const char* text;
    };
    const Case cases[] = {
        {R"("\ud83d")", "\xEF\xBF\xBD"},
        {R"("\ude00x")", "\xEF\xBF\xBDx"},
        {R"("\ud83d\u0078")", "\xEF\xBF\xBDx"},
        {R"("\ud83d\ude00\ude00")", "\xF0\x9F\x98\x80\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        auto value = JsonUtility::Deserialize(c.json);
        ASSERT_TRUE(value) << c.json;
        EXPECT_EQ(*value->As<std::string>(), c.text) << c.json;
    }
}

TEST(JsonUtilityTests, WrittenTextReadsBackToTheSameTree) {
    JsonObject object;
    object.Set("name", JsonValue("h\xC3\xA9llo \"x\""));
    // The values have the kinds the reader itself picks, a 32-bit integer for 3 and a float for
    // 1.25, and 1.25 is exact in binary, so the trees can be compared for equality.
    object.Set("list", JsonValue(JsonArray{JsonValue(3), JsonValue(1.25f), JsonValue(false)}));
    auto back = JsonUtility::Deserialize(JsonUtility::Serialize(JsonValue(object)));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, JsonValue(object));
}

struct FloatText {
    float value;
    const char* text;
    // Nine significant digits are enough to tell any two floats apart, so a failure report shows
    // which value was really tested.
    friend void PrintTo(const FloatText& c, std::ostream* os) {
        *os << std::setprecision(9) << c.value << " -> " << c.text;
    }
};

class InvariantFloatTextTests : public ::testing::TestWithParam<FloatText> {};

TEST_P(InvariantFloatTextTests, ShortestRoundTripText) {
    EXPECT_EQ(ValueUtility::ToInvariantText(GetParam().value), GetParam().text);
}

// Small values change to exponent form between 0.0001 and 0.00001, and the exponent has at least
// two digits, as in 1E-05. 123456.7f is not exactly that number; the text holds just enough digits
// to read back to the same float.
INSTANTIATE_TEST_SUITE_P(Values, InvariantFloatTextTests,
                         ::testing::Values(FloatText{0.5f, "0.5"}, FloatText{1.0f, "1"}, FloatText{-2.25f, "-2.25"},
                                           FloatText{100.0f, "100"}, FloatText{0.0001f, "0.0001"},
                                           FloatText{0.00001f, "1E-05"}, FloatText{1e10f, "1E+10"},
                                           FloatText{123456.7f, "123456.7"}, FloatText{0.1f, "0.1"},
                                           FloatText{std::numeric_limits<float>::infinity(), "Infinity"}),
                         [](const auto& info) { return engine::testing::CaseName("text", info.param.text); });

struct FixedText {
    float value;
    int decimals;
    bool round;
    const char* text;
    friend void PrintTo(const FixedText& c, std::ostream* os) {
        *os << c.value << (c.round ? " rounded" : " unrounded") << " to " << c.decimals << " -> " << c.text;
    }
};

class ToStringInvariantTests : public ::testing::TestWithParam<FixedText> {};

TEST_P(ToStringInvariantTests, FormatsWithTheGivenDecimals) {
    const auto& p = GetParam();
    EXPECT_EQ(ValueUtility::ToStringInvariant(p.value, p.decimals, p.round), p.text);
}

INSTANTIATE_TEST_SUITE_P(Values, ToStringInvariantTests,
                         ::testing::Values(FixedText{3.14159f, 2, true, "3.14"}, FixedText{3.14159f, 0, true, "3"},
                                           FixedText{1.5f, 2, false, "1.50"}, FixedText{2.5f, 0, true, "2"},
                                           FixedText{3.5f, 0, true, "4"}, FixedText{0.125f, 2, true, "0.12"},
                                           FixedText{-0.001f, 2, true, "0.00"}),
                         [](const auto& info) {
                             // 3.14159 occurs twice, so the decimals have to be part of the name
                             // to keep the test names unique.
                             const auto& c = info.param;
                             return engine::testing::CaseName(c.value, c.round ? "rounded" : "unrounded", "to",
                                                              c.decimals);
                         });

TEST(ValueUtilityTests, TryParseValueReadsInvariantTextOfTheRequestedType) {
    std::int32_t i = 0;
    // Blanks around the number are accepted. The following two calls fail for different reasons:
    // 4.2 is not whole, and 99999999999 is over the 32-bit limit but fits the 64-bit target
    // further down.
    EXPECT_TRUE(ValueUtility::TryParseValue(" 42 ", i));
    EXPECT_EQ(i, 42);
    EXPECT_FALSE(ValueUtility::TryParseValue("4.2", i));
    EXPECT_FALSE(ValueUtility::TryParseValue("99999999999", i));
    std::int64_t l = 0;
    EXPECT_TRUE(ValueUtility::TryParseValue("99999999999", l));
    double d = 0;
    EXPECT_TRUE(ValueUtility::TryParseValue("2.5", d));
    EXPECT_DOUBLE_EQ(d, 2.5);
    EXPECT_FALSE(ValueUtility::TryParseValue("2,5", d));
    bool b = false;
    EXPECT_TRUE(ValueUtility::TryParseValue("True", b));
    EXPECT_TRUE(b);
    EXPECT_FALSE(ValueUtility::TryParseValue("   ", b));
    std::string s;
    // A string target is refused even for plain text. TryGetTypedValue can still return strings,
    // because it takes a value that already has the requested kind.
    EXPECT_FALSE(ValueUtility::TryParseValue("x", s));
}

TEST(ValueUtilityTests, TryGetTypedValueTakesExactKindsOrParsableText) {
    JsonObject data{{"n", JsonValue(5)}, {"t", JsonValue("7")}, {"f", JsonValue(1.5f)}, {"x", JsonValue("abc")}};
    std::int32_t i = -1;
    EXPECT_TRUE(ValueUtility::TryGetTypedValue(data, "n", i));
    EXPECT_EQ(i, 5);
    EXPECT_TRUE(ValueUtility::TryGetTypedValue(data, "t", i));
    EXPECT_EQ(i, 7);
    EXPECT_FALSE(ValueUtility::TryGetTypedValue(data, "f", i));
    // The float 1.5 is not cut to 1, and the failed call sets the output to 0 instead of leaving
    // the 7 from the call before. Callers cannot rely on a default placed in the variable
    // beforehand.
    EXPECT_EQ(i, 0);
    EXPECT_FALSE(ValueUtility::TryGetTypedValue(data, "x", i));
    EXPECT_FALSE(ValueUtility::TryGetTypedValue(data, "missing", i));
    std::string text;
    EXPECT_TRUE(ValueUtility::TryGetTypedValue(data, "x", text));
    EXPECT_EQ(text, "abc");
}

TEST(ValueUtilityTests, AddOverwritesOnlyWhenAsked) {
    JsonObject destination{{"a", JsonValue(1)}};
    JsonObject addition{{"a", JsonValue(2)}, {"b", JsonValue(3)}};
    // Without overwriting, "a" keeps its 1 but the new key "b" is still added; the flag matters
    // only for keys present on both sides.
    ValueUtility::Add(destination, addition, false);
    EXPECT_EQ(*destination.Find("a")->As<std::int32_t>(), 1);
    EXPECT_EQ(*destination.Find("b")->As<std::int32_t>(), 3);
    ValueUtility::Add(destination, addition, true);
    EXPECT_EQ(*destination.Find("a")->As<std::int32_t>(), 2);
}

TEST(StableHashTests, EmptyTextHasTheFixedValue) {
    // With no units to mix in, both chains stay at 5381, and 5381 + 5381 * 1566083941 wrapped to
    // 32 bits is 371857150.
    EXPECT_EQ(StableHash(""), 371857150);
}

// Saved hashes were written with these values; any change makes every stored hash look new.
TEST(StableHashTests, KnownTextsKeepTheirSavedValues) {
    struct Case {
        const char* text;
        std::int32_t hash;
    };
    const Case cases[] = {
        {"", 371857150},
        {"a", 372029373},
        {"abc", 1099313834},
        {"user-1", -1476964351},
        {"Hello, World!", 562640209},
        {"h\xC3\xA9llo", 1546290286},        // accented
        {"\xE2\x82\xAC", 372020994},         // three UTF-8 bytes, one UTF-16 unit
        {"\xF0\x9F\x98\x80", 1126268081},    // a surrogate pair
        {"a\xF0\x9F\x98\x80x", 1322272932},  // a pair between ASCII
        {"a\xE2\x82", -975262095},           // malformed: one U+FFFD per byte
        {"\xF0\x9F\x98", -976189603},
        {"\xE2\x82(x", 185977616},
    };
    for (const Case& c : cases) EXPECT_EQ(StableHash(c.text), c.hash) << c.text;
}

// Recomputes the hash step by step, so that a failure here points to the algorithm and not to the
// saved table. The last check passes the length 5 explicitly, because a view made from the pointer
// alone would already end at the NUL.
TEST(StableHashTests, InterleavesTwoChainsOverUtf16Units) {
    // By hand: first chain takes "a" and "c", the second "b".
    std::uint32_t first = 5381, second = 5381;
    // Unsigned arithmetic is needed because it wraps on overflow by definition. The first step is
    // (5381 * 33) ^ 97 = 177573 ^ 97 = 177604.
    first = (first * 33u) ^ u'a';
    second = (second * 33u) ^ u'b';
    first = (first * 33u) ^ u'c';
    // The sum is reinterpreted as signed at the end, which is why some saved hashes, such as the
    // one for "user-1", are negative.
    EXPECT_EQ(StableHash("abc"), static_cast<std::int32_t>(first + second * 1566083941u));
    EXPECT_NE(StableHash("ab"), StableHash("ba"));
    // A non-ASCII character counts as its UTF-16 unit, not its UTF-8 bytes.
    EXPECT_EQ(StableHash("\xC3\xA9"), StableHash(std::u16string_view(u"\u00e9")));
    // Text after a NUL unit does not count.
    EXPECT_EQ(StableHash(std::u16string_view(u"ab\0cd", 5)), StableHash("ab"));
}

}  // namespace
}  // namespace sdk
