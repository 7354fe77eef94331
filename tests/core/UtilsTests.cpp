/*
 * Calls small helpers directly and compares them with fixed values that pin their conventions:
 * rounding, signs, turning direction, rectangle edges and text formats. The tests use no fixture
 * and pass nothing to each other. Log output is read through a capture that has to exist before
 * the logging call. Random helpers are checked by what holds for every draw, such as bounds or an
 * unchanged set of elements, while the weighted choice can also be given its draw, so its edge
 * cases are exact.
 */
#include "core/config/EIapProductExt.h"
#include "core/config/EShopItemStateExt.h"
#include "core/config/EUpgradeExt.h"
#include "core/utils/ExtensionMethods.h"
#include "core/utils/Layers.h"
#include "core/utils/Logger.h"
#include "core/utils/RewardedType.h"
#include "core/utils/Utils.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

using namespace std::chrono_literals;

TEST(Logger, FormatsAndWritesAtTheLevelAsked) {
    EXPECT_EQ(game::Logger::Format(game::EModule::AdsManager, "x"), "AdsManager: x");
    engine::LogCapture capture;
    game::Logger::Log(game::EModule::RemoteConfig, "ready");
    game::Logger::LogWarning(game::EModule::Consent, "late");
    game::Logger::LogError(game::EModule::IapCore, "failed");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "RemoteConfig: ready"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "Consent: late"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "IapCore: failed"));
}

TEST(Logger, EventLinesListTheirParameters) {
    engine::LogCapture capture;
    // The map sorts by key, so the parameters come out in key order, not in the order they were
    // added.
    const std::map<std::string, std::string> props = {{"level", "3"}, {"source", "map"}};
    game::Logger::LogEvent("AppMetrica", "travel", &props);
    EXPECT_TRUE(
        capture.Contains(engine::LogLevel::Info,
                         "AdsManager: Send Event to AppMetrica: travel with parameters: [level, 3] [source, map]"));
    const std::map<std::string, game::Logger::Value> values = {{"n", 2}, {"ok", true}};
    // EventText gives the bare text, without the module prefix of the logged line. A bool is
    // written as "True", and a null map drops the whole parameter part.
    EXPECT_EQ(game::Logger::EventText("A", "m", &values), "Send Event to A: m with parameters: [n, 2] [ok, True]");
    EXPECT_EQ(game::Logger::EventText("A", "m", nullptr), "Send Event to A: m");
}

TEST(Layers, MaskSetsOneBitPerLayer) {
    // 1536 is 512 + 1024, bits 9 and 10, one for each layer.
    EXPECT_EQ(game::Layers::Mask(game::Layers::Hay, game::Layers::HayJump), 1536u);
    EXPECT_EQ(game::Layers::Mask(), 0u);
    EXPECT_EQ(game::Layers::Mask(33), 2u);  // layer mod 32
}

TEST(ExtensionMethods, RoundingHalvesGoToEven) {
    // Ties go to the even neighbour: 2.5 gives 2 and -1.5 gives -2. std::round would give 3 for
    // the first, which would shift results that lie on a half.
    EXPECT_EQ(game::RoundToInt(glm::vec2(2.5f, -1.5f)), glm::ivec2(2, -2));
    EXPECT_EQ(game::RoundToInt(glm::vec2(0.5f, 1.5f)), glm::ivec2(0, 2));
    EXPECT_EQ(game::RoundToInt(glm::vec2(-0.5f, 3.5f)), glm::ivec2(0, 4));
    EXPECT_EQ(game::RoundToInt(glm::vec3(0.49f, 0.51f, -2.5f)), glm::ivec3(0, 1, -2));
    // Floor goes down, not toward zero, so -0.5 becomes -1; a plain cast to int would give 0.
    EXPECT_EQ(game::FloorToInt(glm::vec2(-0.5f, 0.5f)), glm::ivec2(-1, 0));
    EXPECT_EQ(game::CeilToInt(glm::vec2(-0.5f, 0.5f)), glm::ivec2(0, 1));
}

TEST(ExtensionMethods, ModKeepsTheSignForVectorsNotForIntegers) {
    // -7 is -3 * 3 + 2, so the integer form gives 2, where the C++ % operator gives -1. The vector
    // form below does give -1, so it cannot wrap negative coordinates.
    EXPECT_EQ(game::Mod(-7, 3), 2);
    EXPECT_EQ(game::Mod(-1, 4), 3);
    EXPECT_EQ(game::Mod(glm::ivec2(-7, -7), 3), glm::ivec2(-1, -1));
}

TEST(ExtensionMethods, VectorHelpers) {
    EXPECT_EQ(game::xz(glm::vec3(1, 2, 3)), glm::vec2(1, 3));
    EXPECT_EQ(game::x0y(glm::ivec2(4, 5)), glm::ivec3(4, 0, 5));
    EXPECT_EQ(game::x1y(glm::ivec2(4, 5)), glm::ivec3(4, 1, 5));
    EXPECT_EQ(game::WithXZ(glm::ivec3(1, 2, 3), glm::ivec2(7, 8)), glm::ivec3(7, 2, 8));
    // Zero counts as positive here: its sign is 1, not 0.
    EXPECT_EQ(game::Sign(glm::vec2(0.0f, -3.0f)), glm::vec2(1, -1));
    // Clockwise maps (x, y) to (y, -x), counter-clockwise to (-y, x).
    EXPECT_EQ(game::Rotated_cw_90(glm::ivec2(1, 2)), glm::ivec2(2, -1));
    EXPECT_EQ(game::Rotated_ccw_90(glm::ivec2(1, 2)), glm::ivec2(-2, 1));
    glm::ivec2 v(1, 0);
    // Changes its argument in place, unlike the two calls above; true means clockwise.
    game::Rotate_90(v, true);
    EXPECT_EQ(v, glm::ivec2(0, -1));
    EXPECT_EQ(game::Min(glm::ivec3(4, -2, 9)), -2);
    EXPECT_EQ(game::MapCellCenter(glm::ivec2(2, 3)), glm::vec2(2.5f, 3.5f));
}

TEST(ExtensionMethods, RectangleIntersectionAndUnion) {
    const game::RectInt a(0, 0, 2, 2), b(5, 0, 2, 2);
    // On x the overlap would begin at 5 and end at 2, so its size is negative. The y size is still
    // a normal 2, so both must be tested before the result is used as an overlap.
    const game::RectInt cut = game::Intersection(a, b);
    EXPECT_LT(cut.size.x, 0);  // negative on the separating axis
    EXPECT_EQ(cut.size.y, 2);
    const game::RectInt r(3, 4, 2, 2);
    // The order of arguments matters. A default rectangle on the left is ignored, but on the right
    // it counts as a point at the origin and stretches the result to (0, 0) with size 3 + 2 by 4 +
    // 2.
    EXPECT_EQ(game::Unite(game::RectInt(), r), r);
    EXPECT_EQ(game::Unite(r, game::RectInt()), game::RectInt(0, 0, 5, 6));
    EXPECT_EQ(game::Grow(r, 1), game::RectInt(2, 3, 4, 4));
    // The first vector extends the low side and the second the high side: x starts at 3 - 1 = 2
    // with size 2 + 1 + 2 = 5, y stays at 4 with size 2 + 0 + 3 = 5.
    EXPECT_EQ(game::Grow(r, glm::ivec2(1, 0), glm::ivec2(2, 3)), game::RectInt(2, 4, 5, 5));
    EXPECT_EQ(game::Shrink(game::RectInt(0, 0, 4, 4), 1), game::RectInt(1, 1, 2, 2));
    EXPECT_EQ(game::Translate(r, glm::ivec2(-3, 1)), game::RectInt(0, 5, 2, 2));
}

TEST(ExtensionMethods, PopMovesTheLastElementIntoTheGap) {
    std::vector<char> list = {'a', 'b', 'c', 'd'};
    // Nothing is shifted: 'd' takes the place of 'b', so the order is not kept and an index held
    // to the last element goes stale.
    EXPECT_EQ(game::Pop(list, 1), 'b');
    EXPECT_EQ(list, (std::vector<char>{'a', 'd', 'c'}));
    // Index 2 is now the last element, so there is no gap to fill.
    EXPECT_EQ(game::Pop(list, 2), 'c');
    EXPECT_EQ(list, (std::vector<char>{'a', 'd'}));
}

TEST(ExtensionMethods, WeightedIndexForDraws) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::vector<float> weights;
        float draw;
        int expected;
    };
    // Weights 0, 3, 1 give running shares 0, 0.75, 1. A draw of 0.75 still belongs to index 1 and
    // 0.76 to index 2, while a draw of 0 skips the zero weight. An infinite weight wins, NaN and
    // negative weights are passed over, and -1 means that no weight is positive.
    const Case cases[] = {
        {{0, 3, 1}, 0.0f, 1},    {{0, 3, 1}, 0.75f, 1}, {{0, 3, 1}, 0.76f, 2}, {{0, 3, 1}, 1.0f, 2},
        {{0, inf, 5}, 0.99f, 1}, {{0, -1}, 0.5f, -1},   {{}, 0.5f, -1},        {{nan, 2, -3}, 0.9f, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(game::GetWeightedIndexForDraw(c.weights, c.draw), c.expected)
            << "draw " << c.draw << " over " << c.weights.size() << " weights";
}

TEST(ExtensionMethods, WeightedIndexNeverFailsWhenTheRunningTotalEndsShort) {
    // Twelve equal weights: the float running total ends at 0.99999988, below the largest draw.
    const float topDraw = 1.0f - 1.0f / 16777216.0f;
    const std::vector<float> weights(12, 1.0f);
    EXPECT_EQ(game::GetWeightedIndexForDraw(weights, topDraw), 11);
    std::vector<float> trailingZero = weights;
    // With a zero weight at the end, falling back to the last element would pick index 12, which
    // must never be chosen.
    trailingZero.push_back(0.0f);
    EXPECT_EQ(game::GetWeightedIndexForDraw(trailingZero, topDraw), 11);  // the last positive weight
    // -1 is the failure value and would be a bad index for the caller.
    for (int i = 0; i < 1000; ++i) EXPECT_NE(game::GetRandomWeightedIndex(weights), -1);
}

TEST(ExtensionMethods, ReverseKeepsCharactersWhole) {
    EXPECT_EQ(game::Reverse("abc"), "cba");
    // The accented letter takes two bytes in UTF-8. Reversing byte by byte would swap them and
    // leave invalid text.
    EXPECT_EQ(game::Reverse("h\xC3\xA9"), "\xC3\xA9h");  // "hé"
}

TEST(Utils, ReadableStringPicksTheLargestUnitAboveOne) {
    // 90 minutes exceed one hour, so they are shown as 1.5 h. The comparison is strict, which is
    // why exactly 60 minutes stay in minutes.
    EXPECT_EQ(game::Utils::ToReadableString(90min), "1.5h");
    EXPECT_EQ(game::Utils::ToReadableString(30s), "30.0s");
    EXPECT_EQ(game::Utils::ToReadableString(150s), "2.5m");
    EXPECT_EQ(game::Utils::ToReadableString(60s), "60.0s");  // exactly one minute does not exceed 1
    EXPECT_EQ(game::Utils::ToReadableString(60min), "60.0m");
}

TEST(Utils, TimerStringDropsWholeDays) {
    // 25 hours are one day and one hour; the day is not shown, so spans of a day or more look
    // shorter than they are.
    EXPECT_EQ(game::Utils::ToTimerString(25h + 3min + 4s), "01:03:04");
    EXPECT_EQ(game::Utils::ToTimerString(59s), "00:00:59");
}

TEST(Utils, ConsumeTakesWhatTheAbilityAllows) {
    EXPECT_FLOAT_EQ(game::Utils::Consume(5.0f, 2.0f), 2.0f);
    // The second argument limits the size and the first gives the sign, so -5 with a limit of 2
    // yields -2. An amount within the limit is returned whole.
    EXPECT_FLOAT_EQ(game::Utils::Consume(-5.0f, 2.0f), -2.0f);
    EXPECT_FLOAT_EQ(game::Utils::Consume(1.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(game::Utils::Consume(0.0f, 2.0f), 0.0f);
    EXPECT_EQ(game::Utils::Consume(glm::vec3(3, -3, 0.5f), glm::vec3(1)), glm::vec3(1, -1, 0.5f));
}

TEST(Utils, ShuffleKeepsEveryElement) {
    std::vector<int> list = {1, 2, 3, 4, 5, 6, 7, 8};
    game::Utils::Shuffle_FisherYates(list);
    // The order is random, so a sorted copy is compared. This finds lost or doubled elements but
    // says nothing about how even the shuffle is.
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(Utils, RandomRangesStayInBounds) {
    for (int i = 0; i < 200; ++i) {
        const float pm = game::Utils::RandomPlusMinus1();
        EXPECT_GE(pm, -1.0f);
        EXPECT_LE(pm, 1.0f);
        const float r = game::Utils::RandomRange(glm::vec2(2, 3));
        EXPECT_GE(r, 2.0f);
        EXPECT_LE(r, 3.0f);
        // Must be false on each of the 200 passes, so the first argument is not the chance of
        // true.
        EXPECT_TRUE(game::Utils::RandomBool(1.0f, 0.0f) == false);
        const glm::vec2 p = game::RandomPointOnUnitCircle({});
        // The squared length is 1, so the point lies on the rim and not inside the disc; the
        // tolerance absorbs float rounding.
        EXPECT_NEAR(p.x * p.x + p.y * p.y, 1.0f, 1e-5f);
    }
}

TEST(Utils, NullifyReturnsAndClears) {
    std::string s = "x";
    EXPECT_EQ(game::Utils::Nullify(s), "x");
    EXPECT_TRUE(s.empty());
}

TEST(EnumRanges, ProductKindsFollowTheValueRanges) {
    using game::EIapProduct;
    using game::EIapProductExt;
    // Walks every enumerator, so one added later is checked too. The kinds hang on the numeric
    // values, and renumbering the enum would break them; 0 and 13 lie in none of the four ranges.
    for (const auto& entry : engine::EnumNames<EIapProduct>::Entries) {
        const int v = static_cast<int>(entry.value);
        EXPECT_EQ(EIapProductExt::IsHardCcy(entry.value), v >= 1 && v <= 6) << entry.name;
        EXPECT_EQ(EIapProductExt::IsCyberOffer(entry.value), v >= 7 && v <= 9) << entry.name;
        EXPECT_EQ(EIapProductExt::IsBooster(entry.value), v >= 10 && v <= 12) << entry.name;
        EXPECT_EQ(EIapProductExt::IsSoftCcy(entry.value), v >= 14 && v <= 19) << entry.name;
    }
    EXPECT_TRUE(game::EShopItemStateExt::IsBought(game::EShopItemState::Bought));
    // A selected item counts as bought, so testing for equality with Bought would miss it.
    EXPECT_TRUE(game::EShopItemStateExt::IsBought(game::EShopItemState::Selected));
    EXPECT_FALSE(game::EShopItemStateExt::IsBought(game::EShopItemState::Preview));
    EXPECT_TRUE(game::EUpgradeExt::IsSaws(game::EUpgrade::RotationSpeed));
    EXPECT_FALSE(game::EUpgradeExt::IsSaws(game::EUpgrade::TrunkSize));
}

TEST(RewardedType, GrantsOnlyItsUpgrade) {
    game::RewardedType reward(game::EUpgrade::TrunkSize);
    EXPECT_EQ(reward.UpgradeType, game::EUpgrade::TrunkSize);
    // The other grants must be off by default, or an upgrade reward would hand them out as well.
    EXPECT_FALSE(reward.UpgradeCycle || reward.GetTrolley || reward.TrippleGem || reward.GetBoost);
}
