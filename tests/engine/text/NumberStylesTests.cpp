/*
 * Parses numbers written in loose styles: outer spaces, a sign on either side, parentheses for
 * negatives, group commas, exponents and a currency sign. Tables of texts drive the 32-bit
 * integer, double and float parsers, and a separate test covers the limits of the 64-bit one.
 */
#include "engine/text/number_styles.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The expected value is wider than the 32-bit result, so the limits can be written without
// overflow.
struct IntCase {
    std::string text;
    std::optional<long long> value;  // none: does not parse
};
void PrintTo(const IntCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class AnyStyleInt : public ::testing::TestWithParam<IntCase> {};

TEST_P(AnyStyleInt, ReadsAsTheInvariantCultureDoes) {
    // 99 marks an untouched result: a failed parse must leave it in place.
    std::int32_t out = 99;
    const bool ok = engine::TryParseIntAnyStyle(GetParam().text, out);
    ASSERT_EQ(ok, GetParam().value.has_value());
    EXPECT_EQ(out, ok ? *GetParam().value : 99);
}

// The exponent is applied before the test for a whole number, so "1.5e1" is 15 while "1.5" is
// refused. The bytes C2 A4 are the currency sign in UTF-8, and the literal is split after them
// because a hex escape would swallow the digits that follow.
INSTANTIATE_TEST_SUITE_P(
    Texts, AnyStyleInt,
    ::testing::Values(IntCase{"42", 42}, IntCase{"  42\t", 42}, IntCase{"+5", 5}, IntCase{"-5", -5}, IntCase{"5-", -5},
                      IntCase{"(7)", -7}, IntCase{"1.0", 1}, IntCase{"1.5", std::nullopt}, IntCase{"1e3", 1000},
                      IntCase{"1.5e1", 15}, IntCase{"1,000", 1000},
                      IntCase{"\xC2\xA4"
                              "12",
                              12},
                      IntCase{"12\xC2\xA4", 12},
                      IntCase{"-\xC2\xA4"
                              "3",
                              -3},
                      IntCase{"0.000", 0}, IntCase{"2147483647", 2147483647}, IntCase{"-2147483648", -2147483648LL},
                      IntCase{"2147483648", std::nullopt}, IntCase{"1e10", std::nullopt}, IntCase{"abc", std::nullopt},
                      IntCase{"", std::nullopt}, IntCase{"-", std::nullopt}, IntCase{"(-5)", std::nullopt},
                      IntCase{"(5", std::nullopt}, IntCase{"5 5", std::nullopt}, IntCase{",5", std::nullopt},
                      IntCase{"1e", std::nullopt}, IntCase{"--5", std::nullopt}, IntCase{"5-+", std::nullopt}),
    [](const auto& info) { return engine::testing::CaseName(info.index, info.param.text); });

// The lowest value has no positive counterpart in 64 bits, so it cannot be read as a positive
// number and then negated. "1e10" fits here, though the 32-bit parser refuses it.
TEST(AnyStyleInt64, ReachesBothEndsOfItsRange) {
    std::int64_t v = 0;
    EXPECT_TRUE(engine::TryParseInt64AnyStyle("9223372036854775807", v));
    EXPECT_EQ(v, INT64_MAX);
    EXPECT_TRUE(engine::TryParseInt64AnyStyle("-9223372036854775808", v));
    EXPECT_EQ(v, INT64_MIN);
    EXPECT_FALSE(engine::TryParseInt64AnyStyle("9223372036854775808", v));
    EXPECT_TRUE(engine::TryParseInt64AnyStyle("1e10", v));
    EXPECT_EQ(v, 10000000000LL);
}

struct FloatCase {
    std::string text;
    std::optional<double> value;
};
void PrintTo(const FloatCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class AnyStyleDouble : public ::testing::TestWithParam<FloatCase> {};

// Runs each text through both the double and the float parser, which must agree on whether it is
// valid.
TEST_P(AnyStyleDouble, ReadsAsTheInvariantCultureDoes) {
    double d = 99;
    const bool ok = engine::TryParseDoubleAnyStyle(GetParam().text, d);
    ASSERT_EQ(ok, GetParam().value.has_value());
    if (ok) EXPECT_DOUBLE_EQ(d, *GetParam().value);
    float f = 99;
    ASSERT_EQ(engine::TryParseFloatAnyStyle(GetParam().text, f), ok);
    // The expected double is narrowed first, so the float is compared at its own precision.
    if (ok) EXPECT_FLOAT_EQ(f, static_cast<float>(*GetParam().value));
}

// Commas are dropped as group separators wherever they stand between digits, so "0,25" is 25 and
// not a quarter. Too small a number, 1e-400, becomes 0 and succeeds, while 1e400 overflows and
// fails.
INSTANTIATE_TEST_SUITE_P(Texts, AnyStyleDouble,
                         ::testing::Values(FloatCase{"0.25", 0.25}, FloatCase{" -2.5 ", -2.5}, FloatCase{"(1.5)", -1.5},
                                           FloatCase{"1,000.5", 1000.5}, FloatCase{"1e3", 1000.0},
                                           FloatCase{"2.5E-1", 0.25}, FloatCase{".5", 0.5}, FloatCase{"5.", 5.0},
                                           FloatCase{"\xC2\xA4"
                                                     "1.25",
                                                     1.25},
                                           FloatCase{"1e-400", 0.0}, FloatCase{"1e400", std::nullopt},
                                           FloatCase{"abc", std::nullopt}, FloatCase{"0,25", 25.0},
                                           FloatCase{"NaN", std::nullopt}, FloatCase{"", std::nullopt}),
                         [](const auto& info) { return engine::testing::CaseName(info.index, info.param.text); });

}  // namespace
