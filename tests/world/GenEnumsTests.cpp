/*
 * Pins the numeric values of the grass and generation enums and the names of the grasses, so that
 * reordering or inserting a member shows up as a failure.
 */
#include "core/config/EDir.h"
#include "core/config/EIslandGenStyle.h"
#include "world/gen/ECell.h"

#include "core/config/EGrass.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace game {
namespace {

TEST(EGrass, ValuesStepByHundredInTableOrder) {
    const auto& entries = engine::EnumNames<EGrass>::Entries;
    ASSERT_EQ(std::size(entries), 21u);
    for (size_t i = 0; i < std::size(entries); ++i) {
        // The value is the table index times 100, so the last of 21 entries, index 20, is 2000.
        EXPECT_EQ(static_cast<int>(entries[i].value), static_cast<int>(i) * 100);
        EGrass parsed{};
        ASSERT_TRUE(engine::TryParseDefinedEnum(entries[i].name, parsed));
        EXPECT_EQ(parsed, entries[i].value);
    }
    EXPECT_EQ(engine::EnumName(EGrass::LightGreen), "LightGreen");
    EXPECT_EQ(static_cast<int>(EGrass::DarkGray), 2000);
    // A value between two members has no name and comes back as its number.
    EXPECT_EQ(engine::EnumName(static_cast<EGrass>(150)), "150");
}

TEST(GenerationEnums, StoredValues) {
    EXPECT_EQ(static_cast<int>(ECell::Island), 1);
    EXPECT_EQ(static_cast<int>(EDir::None), -1);
    EXPECT_EQ(static_cast<int>(EDir::Up), 0);
    EXPECT_EQ(static_cast<int>(EDir::Right), 3);
    EXPECT_EQ(static_cast<int>(EIslandGenStyle::MirrorOdd), 1);
    EXPECT_EQ(static_cast<int>(EIslandGenStyle::Asymmetrical), 3);
}

}  // namespace
}  // namespace game
