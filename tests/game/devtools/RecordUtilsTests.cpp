// The recording aid: switched on, every EraseCountToUpgrade + 1 cut texels it upgrades and paints
// the vehicle in the next record colour, round the list; switched off it counts nothing.

#include "core/config/RecordConfig.h"
#include "game/devtools/RecordUtils.h"
#include "hero/facade/IHeroSkins.h"
#include "tests/support/fakes/FakeIslandProxy.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace game {
namespace {

// Keeps the main colours in the order they were painted, so one list gives both the number of
// upgrades and the colour of each. The other setters do nothing.
struct SkinsLog final : IHeroSkins {
    void SetSkin(ESkin) override {}
    void SetUsedSkin() override {}
    void SetCurrentSkinMainColor(const Color& color) override { colors.push_back(color); }
    engine::MeshRenderer* GetVehicleMeshRenderer() const override { return nullptr; }
    std::vector<Color> colors;
};

class Recording : public ::testing::Test {
protected:
    void SetUp() override {
        // With a threshold of 100 the upgrade falls on the 101st texel. Two colours are enough to
        // show the wrap, since the third upgrade must be red again.
        record->EraseCountToUpgrade = 100;
        record->CarColors = {red, green};
        RecordUtils::Collaborators c;
        c.island = island;
        c.heroSkins = skins;
        c.record = record;
        utils = std::make_unique<RecordUtils>(std::move(c));
        utils->Initialize();
    }
    void TearDown() override { utils->Dispose(); }
    // Sends one erase event per texel, because the counting goes by events.
    void Cut(int texels) {
        for (int i = 0; i < texels; ++i) island->Erase(EGrass::Green);
    }

    Color red{1, 0, 0, 1};
    Color green{0, 1, 0, 1};
    std::shared_ptr<testing::FakeIslandProxy> island = std::make_shared<testing::FakeIslandProxy>();
    std::shared_ptr<SkinsLog> skins = std::make_shared<SkinsLog>();
    std::shared_ptr<RecordConfig> record = std::make_shared<RecordConfig>();
    std::unique_ptr<RecordUtils> utils;
};

TEST_F(Recording, TheFirstUpgradeComesWithThe101stTexelAndTheNext101Later) {
    Cut(500);
    EXPECT_TRUE(skins->colors.empty()) << "switched off, nothing counts";
    utils->ToggleAutoUpgrades();
    // Had the 500 texels cut while switched off been kept, an upgrade would show up within these
    // 100.
    Cut(100);
    EXPECT_TRUE(skins->colors.empty());
    Cut(1);
    ASSERT_EQ(skins->colors.size(), 1u);
    // The count starts again from zero after an upgrade: 100 more cuts change nothing, the next
    // one gives the second colour, and a further 101 give the third.
    Cut(100);
    EXPECT_EQ(skins->colors.size(), 1u);
    Cut(1);
    Cut(101);
    ASSERT_EQ(skins->colors.size(), 3u);
    EXPECT_EQ(skins->colors[0].r, 1.0f);
    EXPECT_EQ(skins->colors[1].g, 1.0f);
    EXPECT_EQ(skins->colors[2].r, 1.0f) << "round the list";
    utils->ToggleAutoUpgrades();
    Cut(300);
    EXPECT_EQ(skins->colors.size(), 3u);
}

TEST_F(Recording, ASingleUpgradeWithoutColoursPaintsNothing) {
    // The fixture and the helper share the record, so the list is emptied after Initialize and the
    // upgrade has to cope with having no colour to pick.
    record->CarColors.clear();
    utils->UpgradeSawCount();
    EXPECT_TRUE(skins->colors.empty());
}

}  // namespace
}  // namespace game
