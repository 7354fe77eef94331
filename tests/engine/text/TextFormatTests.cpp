/*
 * Turns values into text by default rules, by standard format letters, by custom digit patterns
 * and by composite strings with numbered items. Each test builds a table of actual and expected
 * texts that ExpectAll compares row by row; malformed formats are checked separately for the
 * exception they throw.
 */
#include "engine/text/text_format.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

enum class ESample { None = 0, Green = 100 };

}  // namespace

template <>
struct engine::EnumNames<ESample> {
    static constexpr engine::EnumEntry<ESample> Entries[] = {{ESample::None, "None"}, {ESample::Green, "Green"}};
};

namespace {

using engine::Format;
using engine::ToText;

// The actual text is computed while the table is being built, so an exception in any row ends the
// test before a single row is compared.
struct Case {
    std::string actual;
    std::string expected;
};

void ExpectAll(std::initializer_list<Case> cases) {
    int row = 0;
    for (const auto& c : cases) {
        // All rows fail at this same line, so the message carries the row number, counted from 0.
        EXPECT_EQ(c.actual, c.expected) << "row " << row;
        ++row;
    }
}

// Default text uses few digits that still identify the value in its own type: a third as a float
// is 0.33333334. Size alone does not decide on an exponent: 1e7f gets one, while the larger
// 16777216 is written in full. Negative zero loses its sign.
TEST(TextFormat, DefaultTextOfNumbers) {
    ExpectAll({
        {ToText(0), "0"},
        {ToText(-42), "-42"},
        {ToText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {ToText(1.5f), "1.5"},
        {ToText(2.0f), "2"},
        {ToText(0.1f), "0.1"},
        {ToText(-0.25f), "-0.25"},
        {ToText(1.0f / 3.0f), "0.33333334"},
        {ToText(16777216.0f), "16777216"},
        {ToText(1e7f), "1E+07"},
        {ToText(1e20f), "1E+20"},
        {ToText(0.0001f), "0.0001"},
        {ToText(0.00001f), "1E-05"},
        {ToText(3.4028235e38f), "3.4028235E+38"},
        {ToText(-0.0f), "0"},
        {ToText(0.1), "0.1"},
        {ToText(1e15), "1E+15"},
        {ToText(123456789012345.0), "123456789012345"},
        {ToText(std::numeric_limits<float>::quiet_NaN()), "NaN"},
        {ToText(-std::numeric_limits<float>::infinity()), "-Infinity"},
    });
}

TEST(TextFormat, StandardFormats) {
    ExpectAll({
        {ToText(3.14159f, "F1"), "3.1"},
        {ToText(2.0f, "F2"), "2.00"},
        {ToText(0.125, "F2"), "0.13"},   // a true tie rounds away from zero
        {ToText(2.675f, "F2"), "2.67"},  // 2.675f is really 2.67499995...
        {ToText(-0.001f, "F2"), "0.00"},
        {ToText(-1.25, "F1"), "-1.3"},
        {ToText(9.96f, "F1"), "10.0"},
        {ToText(5, "F1"), "5.0"},
        {ToText(0.5f, "F0"), "1"},
        {ToText(1234567, "N0"), "1,234,567"},
        {ToText(-1234, "N0"), "-1,234"},
        {ToText(999, "N0"), "999"},
        {ToText(1234.5f, "N2"), "1,234.50"},
        {ToText(1234.5f, "N"), "1,234.50"},
        {ToText(999.5, "N0"), "1,000"},
        {ToText(5, "D2"), "05"},
        {ToText(-5, "D3"), "-005"},
        {ToText(123, "D2"), "123"},
        {ToText(7, "d1"), "7"},
        {ToText(0, "D"), "0"},
        {ToText(1.5f, "R"), "1.5"},
        {ToText(12345.678, "G3"), "1.23E+04"},
    });
}

// A 0 always prints a digit and a # only a significant one, so 0.5 with #.## is .5. A comma after
// the last digit place divides by a thousand, turning 1234567 into 1,235, and % multiplies by 100,
// turning 0.256 into 26%. Quotes and backslashes make the next characters literal.
TEST(TextFormat, CustomFormats) {
    ExpectAll({
        {ToText(5, "00"), "05"},
        {ToText(123, "00"), "123"},
        {ToText(0, "00"), "00"},
        {ToText(-7, "00"), "-07"},
        {ToText(3.14159f, "0.00"), "3.14"},
        {ToText(2.675f, "0.00"), "2.68"},  // custom formats round the 7-digit text
        {ToText(2.5f, "0.00"), "2.50"},
        {ToText(0.005f, "0.00"), "0.01"},
        {ToText(1.0f, "0.#"), "1"},
        {ToText(1.25f, "0.#"), "1.3"},
        {ToText(1.04f, "0.#"), "1"},
        {ToText(0.5f, "#.##"), ".5"},
        {ToText(12.5f, ".00"), "12.50"},
        {ToText(1234567, "#,##0"), "1,234,567"},
        {ToText(1234567, "#,##0,"), "1,235"},
        {ToText(0.256f, "0%"), "26%"},
        {ToText(42, "'x'0"), "x42"},
        {ToText(42, "0\\#"), "42#"},
        {ToText(59.9f, "00"), "60"},
    });
}

// Items may repeat or come in any order, and doubled braces print one brace. A width after the
// comma pads on the left, or on the right if negative: {0,5} turns "ab" into three spaces and ab.
TEST(TextFormat, CompositeFormats) {
    ExpectAll({
        {Format("{0}", 12), "12"},
        {Format("{0}: {1}", "Speed", 1.5f), "Speed: 1.5"},
        {Format("{0:00}:{1:00}:{2:00}", 1, 2, 30), "01:02:30"},
        {Format("{1:F1} of {0}", 3, 2.25f), "2.3 of 3"},
        {Format("{0:N0} coins", 1500000), "1,500,000 coins"},
        {Format("{0:0.00}", 0.5), "0.50"},
        {Format("{0:d1}:{1:d2}", 4, 7), "4:07"},
        {Format("{0}_{1}_{2}", "GrassChunk_", 3, 5), "GrassChunk__3_5"},
        {Format("{{{0}}}", 1), "{1}"},
        {Format("[{0,5}|{1,-4}]", "ab", 7), "[   ab|7   ]"},
        {Format("{0} {1}", true, ESample::Green), "True Green"},
        {Format("{0}", static_cast<ESample>(7)), "7"},
        {Format("{0}{0}", 'x'), "xx"},
        {Format("{0}", std::string("text")), "text"},
        {Format("{0}", 4000000000u), "4000000000"},
        {Format("no items"), "no items"},
    });
}

// Covers an index past the arguments, an unclosed item, a stray brace, an index that is not a
// number, D on a float and an unknown format letter.
TEST(TextFormat, MalformedFormatsThrowFormatError) {
    EXPECT_THROW(Format("{1}", 1), engine::FormatError);
    EXPECT_THROW(Format("{0", 1), engine::FormatError);
    EXPECT_THROW(Format("}", 1), engine::FormatError);
    EXPECT_THROW(Format("{x}", 1), engine::FormatError);
    EXPECT_THROW(Format("{0:D2}", 1.5f), engine::FormatError);
    EXPECT_THROW(Format("{0:Q}", 1), engine::FormatError);
    // EXPECT_THROW checks only the type, so the message is compared in a handler.
    try {
        Format("{2}", 1);
    } catch (const engine::FormatError& e) {
        EXPECT_STREQ(e.what(),
                     "Index (zero based) must be greater than or equal to zero and less than the size of the argument "
                     "list.");
    }
}

}  // namespace
