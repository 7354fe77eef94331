/*
 * Tests the debug-style picture of a grid: a PixelMap asks a colour function for each cell, writes
 * a texture and counts its uploads, and PixelMaps creates views and limits their size. The tests
 * read size, texels and upload count directly.
 */
#include "world/grid/Map.h"
#include "world/grid/PixelMaps.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(PixelMap, ViewIsScaledButNeverLargerThanItsParent) {
    PixelMaps maps({30, 100});
    PixelMap& view = maps.Add();
    view.SetView(RectInt(0, 0, 4, 3), [](glm::ivec2) { return engine::Color32{}; });
    view.Refresh();
    // A grid of 4 by 3 cells becomes 30 by 30 here: the width stops at the parent's 30, and the
    // 4:3 ratio is not kept.
    EXPECT_EQ(view.ViewSize(), glm::vec2(30, 30));
    EXPECT_EQ(maps.Count(), 1u);
}

TEST(PixelMap, ToggleTwiceRestores) {
    PixelMap view;
    const bool start = view.IsActive();
    view.Toggle();
    EXPECT_NE(view.IsActive(), start);
    view.Toggle();
    EXPECT_EQ(view.IsActive(), start);
    view.Disable();
    EXPECT_FALSE(view.IsActive());
}

TEST(PixelMap, RefreshSafeWithoutColoursChangesNothing) {
    PixelMap view;
    // No colours have been set, so the safe refresh leaves the one-texel-wide texture alone, with
    // no upload and no sprite.
    view.RefreshSafe();
    EXPECT_EQ(view.Texture().Width, 1);
    EXPECT_EQ(view.Texture().Uploads, 0);
    EXPECT_FALSE(view.HasSprite());
}

TEST(PixelMap, PaintsAMapThroughItsCellColours) {
    // The map starts at (-1, 2), and texels count from that corner: cell (1, 3) is painted at (2,
    // 1).
    Map<int> map(RectInt(-1, 2, 3, 2));
    map.Set(-1, 2, 1);
    map.Set(1, 3, 2);
    PixelMap view;
    view.Set(map, [](int cell) {
        return cell == 1   ? engine::Color32{255, 0, 0, 255}
               : cell == 2 ? engine::Color32{0, 0, 255, 255}
                           : engine::Color32{};
    });
    EXPECT_EQ(view.Texture().Width, 3);
    EXPECT_EQ(view.Texture().Height, 2);
    EXPECT_EQ(view.Texture().Uploads, 1);
    EXPECT_EQ(view.Texture().At(0, 0), (engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(view.Texture().At(2, 1), (engine::Color32{0, 0, 255, 255}));
    EXPECT_EQ(view.Texture().At(1, 0), engine::Color32{});
    view.Set(glm::ivec2(0, 2), engine::Color32{1, 2, 3, 4});
    EXPECT_EQ(view.Texture().At(1, 0), (engine::Color32{1, 2, 3, 4}));
    // Setting a single cell changes its texel, (0, 2) at (1, 0), but uploads nothing by itself.
    EXPECT_EQ(view.Texture().Uploads, 1);
}

}  // namespace
}  // namespace game
