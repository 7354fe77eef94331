/*
 * Converts enum values to text and back through a table of names, including numbers that the table
 * does not list.
 */
#include "engine/text/EnumNames.h"

#include <gtest/gtest.h>

namespace {

// The numbers have gaps, so a value cannot be mistaken for its position in the table.
enum class EColour { None = 0, Green = 100, Yellow = 200 };

}  // namespace

template <>
struct engine::EnumNames<EColour> {
    static constexpr engine::EnumEntry<EColour> Entries[] = {
        {EColour::None, "None"}, {EColour::Green, "Green"}, {EColour::Yellow, "Yellow"}};
};

namespace {

TEST(EnumNames, NamesAndNumbers) {
    EXPECT_EQ(engine::EnumName(EColour::Green), "Green");
    // A value without a name falls back to its number as text.
    EXPECT_EQ(engine::EnumName(static_cast<EColour>(150)), "150");
    EXPECT_TRUE(engine::IsDefinedEnum(EColour::Yellow));
    EXPECT_FALSE(engine::IsDefinedEnum(static_cast<EColour>(1)));
}

// Names must match exactly, including case and spaces, while any whole number is accepted even if
// no entry has it. TryParseDefinedEnum also demands a listed value, so "7" fails and "100" gives
// Green.
TEST(EnumNames, Parsing) {
    struct Row {
        const char* text;
        bool ok;
        EColour expected;
    };
    const Row rows[] = {
        {"Green", true, EColour::Green},        {"200", true, EColour::Yellow},  {"7", true, static_cast<EColour>(7)},
        {"-1", true, static_cast<EColour>(-1)}, {"green", false, EColour::None}, {"", false, EColour::None},
        {"Green ", false, EColour::None},       {"1x", false, EColour::None},
    };
    for (const Row& row : rows) {
        EColour value = EColour::None;
        EXPECT_EQ(engine::TryParseEnum(row.text, value), row.ok) << row.text;
        EXPECT_EQ(value, row.expected) << row.text;
    }
    EColour value = EColour::None;
    EXPECT_FALSE(engine::TryParseDefinedEnum("7", value));
    EXPECT_TRUE(engine::TryParseDefinedEnum("100", value));
    EXPECT_EQ(value, EColour::Green);
}

}  // namespace
