/*
 * Pins down what text-to-number and text-to-bool parsing accepts and refuses, and how floats are
 * rounded to integers. The integer and float tests walk tables of text and optional result, where
 * an empty optional means the parse must fail. Both put -99 in the output first, so a refused text
 * that still wrote something would show. The rounding tests check that ties go to the even
 * neighbour.
 */
#include "engine/text/rounding.h"
#include "engine/text/text_parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

TEST(TextParse, Integers) {
    struct Row {
        const char* text;
        std::optional<int> expected;
    };
    // Spaces around a number are allowed, spaces inside it are not. 2147483648 is one past the
    // largest int and must be refused, neither wrapped nor clamped.
    const Row rows[] = {
        {"0", 0},
        {"42", 42},
        {"-42", -42},
        {"+7", 7},
        {"  12 ", 12},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"1.0", std::nullopt},
        {"1,000", std::nullopt},
        {"12a", std::nullopt},
        {"0x10", std::nullopt},
        {"1 2", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const Row& row : rows) {
        // Set anew for each row, so a failed parse cannot pass on the value of the row before.
        int value = -99;
        EXPECT_EQ(engine::TryParseInt(row.text, value), row.expected.has_value()) << row.text;
        EXPECT_EQ(value, row.expected.value_or(-99)) << row.text;  // untouched on failure
    }
}

TEST(TextParse, Floats) {
    struct Row {
        const char* text;
        std::optional<float> expected;
    };
    // Commas after a digit are dropped wherever they stand, so "1,5" is 15, while a leading comma
    // is refused. Too small a number succeeds as 0 (1e-50), too large a one fails (1e50).
    const Row rows[] = {
        {"1.5", 1.5f},          {"-0.25", -0.25f},       {".5", 0.5f},
        {"5.", 5.0f},           {"1e3", 1000.0f},        {"1.5E-2", 0.015f},
        {" 3 ", 3.0f},          {"1,234.5", 1234.5f},    {"+2", 2.0f},
        {"0.1", 0.1f},          {"1e-50", 0.0f},         {"1e50", std::nullopt},
        {"1,5", 15.0f},         {",5", std::nullopt},    {"", std::nullopt},
        {".", std::nullopt},    {"1e", std::nullopt},    {"abc", std::nullopt},
        {"1.5f", std::nullopt}, {"0x1p3", std::nullopt}, {"1.2.3", std::nullopt},
    };
    for (const Row& row : rows) {
        float value = -99.0f;
        EXPECT_EQ(engine::TryParseFloat(row.text, value), row.expected.has_value()) << row.text;
        EXPECT_EQ(value, row.expected.value_or(-99.0f)) << row.text;
    }
    // NaN equals nothing, itself included, so it cannot be a table row compared with EXPECT_EQ.
    float value = 0;
    EXPECT_TRUE(engine::TryParseFloat("NaN", value));
    EXPECT_TRUE(std::isnan(value));
    EXPECT_TRUE(engine::TryParseFloat("-infinity", value));
    EXPECT_EQ(value, -std::numeric_limits<float>::infinity());
    double d = 0;
    EXPECT_TRUE(engine::TryParseDouble("0.1", d));
    // Exact on purpose: 0.1 parsed as a float and widened would differ from the double 0.1.
    EXPECT_EQ(d, 0.1);
}

TEST(TextParse, Bools) {
    bool value = false;
    EXPECT_TRUE(engine::TryParseBool(" True ", value));
    EXPECT_TRUE(value);
    EXPECT_TRUE(engine::TryParseBool("false", value));
    EXPECT_FALSE(value);
    EXPECT_FALSE(engine::TryParseBool("1", value));
    EXPECT_FALSE(engine::TryParseBool("yes", value));
}

TEST(Rounding, RoundToIntGoesHalfToEven) {
    struct Row {
        float value;
        int expected;
    };
    // 2.4999998f and 2.5000002f are the floats next to 2.5, so only the exact tie takes the even
    // rule. Values beyond int clamp to its limits and NaN gives 0.
    const Row rows[] = {
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {3.5f, 4},
        {-0.5f, 0},
        {-1.5f, -2},
        {-2.5f, -2},
        {2.4999998f, 2},
        {2.5000002f, 3},
        {-3.7f, -4},
        {7.0f, 7},
        {1e10f, 2147483647},
        {-1e10f, std::numeric_limits<int>::min()},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Row& row : rows) EXPECT_EQ(engine::RoundToInt(row.value), row.expected) << row.value;
    EXPECT_EQ(engine::RoundHalfEven(2.5f), 2.0f);
    EXPECT_EQ(engine::RoundHalfEven(-3.5f), -4.0f);
}

}  // namespace
