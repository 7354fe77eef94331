// The developer's feature switches (toggles in the HUD panel, objects that follow a switch), the
// frame-rate counter over its last 30 frames and the CSV dumps of balance tables.

#include "core/features/FeatureActivator.h"
#include "core/features/Features.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/devtools/DumpToCsv.h"
#include "tests/support/FramePump.h"
#include "ui/dev/DevFeatureViews.h"
#include "ui/dev/DevHudViews.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace game {
namespace {

// Initialize runs before the features are handed out, because the tests index State at once and
// expect the switches to start on.
std::shared_ptr<Features> AllOn() {
    auto features = std::make_shared<Features>();
    features->Initialize();
    return features;
}

class DevFeatures : public ::testing::Test {
protected:
    // The scene reference below is taken from the pump, so the pump must be declared first.
    engine::testing::FramePump pump;
    engine::Scene& scene = pump.TestScene();
    std::shared_ptr<Features> features = AllOn();
};

TEST_F(DevFeatures, EachPanelToggleShowsItsSwitchAndFlipsOnlyThatSwitch) {
    // The bend switch goes off before the panel exists, so its toggle has to pick up a value set
    // earlier, not just later changes.
    features->State[EFeature::GrassBend]->SetValue(false);
    DevHudView* view = DevHudView::Build(scene, "1");
    ASSERT_NE(view, nullptr);
    view->SetAcitve(true);
    std::map<EFeature, FeatureToggle*> toggles;
    for (FeatureToggle* toggle : scene.RootGameObjects().front()->GetComponentsInChildren<FeatureToggle>(true)) {
        toggle->Construct(features);
        // Keyed by switch, so two toggles for one switch share an entry and the size check counts
        // distinct switches.
        toggles[toggle->Feature()] = toggle;
    }
    // Every switch but None has its toggle.
    ASSERT_EQ(toggles.size(), std::size(engine::EnumNames<EFeature>::Entries) - 1);
    EXPECT_FALSE(toggles.count(EFeature::None));
    pump.Pump(1);
    auto box = [&](EFeature f) { return toggles.at(f)->GetGameObject().GetComponent<engine::ui::Toggle>(); };
    EXPECT_FALSE(box(EFeature::GrassBend)->IsOn());
    EXPECT_TRUE(box(EFeature::Hero)->IsOn());
    // Showing the state reported nothing: the bend switch is still off.
    EXPECT_TRUE(features->IsFeatureDisabled(EFeature::GrassBend));

    box(EFeature::Hays)->SetIsOn(false);
    EXPECT_TRUE(features->IsFeatureDisabled(EFeature::Hays));
    EXPECT_FALSE(features->IsFeatureDisabled(EFeature::WaterPlane));
    box(EFeature::GrassBend)->SetIsOn(true);
    EXPECT_FALSE(features->IsFeatureDisabled(EFeature::GrassBend));
}

TEST_F(DevFeatures, AnActivatorHidesItsTargetWhileTheSwitchIsOff) {
    struct Case {
        const char* name;
        bool byName;
        bool givenTarget;
    };
    for (const Case c :
         {Case{"own object", false, false}, Case{"given target", false, true}, Case{"found by name", true, false}}) {
        SCOPED_TRACE(c.name);
        engine::GameObject& holder = scene.CreateGameObject("Holder");
        // The case name goes into the object's name, so a search by name cannot match a target
        // from another case.
        engine::GameObject& other = scene.CreateGameObject(std::string("Target ") + c.name);
        auto& activator = holder.AddComponent<FeatureActivator>();
        activator.feature = EFeature::Hero;
        if (c.givenTarget) activator.target = &other;
        activator.findTargetByName = c.byName;
        // The name is filled in for all three cases, so findTargetByName alone decides whether it
        // is used. In "own object" the name points at the other object, yet the holder must be the
        // one that hides.
        activator.targetName = other.Name();
        activator.Construct(features);
        engine::GameObject& shown = c.byName || c.givenTarget ? other : holder;
        // Switched off before the first frame, so the activator must read the present value and
        // cannot rely on a later change.
        features->State[EFeature::Hero]->SetValue(false);
        pump.Pump(1);
        // The current value applies at once.
        EXPECT_FALSE(shown.ActiveSelf());
        features->State[EFeature::Hero]->SetValue(true);
        EXPECT_TRUE(shown.ActiveSelf());
        features->State[EFeature::Hero]->SetValue(false);
        EXPECT_FALSE(shown.ActiveSelf());
        // Hiding another object must leave the activator's own object active.
        if (&shown != &holder) EXPECT_TRUE(holder.ActiveSelf());
        // The features are shared by the three cases, so the switch goes back on before the next
        // one starts.
        features->State[EFeature::Hero]->SetValue(true);
        holder.Destroy();
        other.Destroy();
        pump.Pump(1);
    }
}

TEST_F(DevFeatures, TheFrameRateIsTheMeanOfTheHeldFramesAndTheOldestGoesFirstAfterThirty) {
    FpsCounter counter(nullptr);
    EXPECT_EQ(counter.FpsText(), "0");
    // Before 30 frames: the mean of the frames so far.
    counter.Sample(0.02f);
    // The mean frame is (0.02 + 0.03) / 2 = 0.025 s, which is 40 frames per second.
    counter.Sample(0.03f);
    EXPECT_NEAR(counter.Fps(), 40.0f, 1e-3f);
    // Starts at 2 because two samples are already held. The 28 more make 30 frames over 0.05 + 0.7
    // = 0.75 s, again 40.
    for (int i = 2; i < 30; ++i) counter.Sample(0.025f);
    EXPECT_EQ(counter.FpsText(), "40");
    // The 31st and 32nd frames replace the first two (0.02 and 0.03), not the latest ones.
    counter.Sample(0.1f);
    counter.Sample(0.1f);
    // 28 frames of 0.025 s and two of 0.1 s last 0.9 s, and 30 / 0.9 = 33.3, shown as "33".
    EXPECT_NEAR(counter.Fps(), 30.0f / (28 * 0.025f + 0.2f), 1e-3f);
    EXPECT_EQ(counter.FpsText(), "33");
}

TEST_F(DevFeatures, TheCounterInTheSceneFollowsTheUnscaledFrameTime) {
    engine::ui::Text* text = nullptr;
    DevHudView* view = DevHudView::Build(scene, "1");
    ASSERT_NE(view, nullptr);
    view->SetAcitve(true);
    for (FpsCounter* counter : scene.RootGameObjects().front()->GetComponentsInChildren<FpsCounter>(true))
        text = counter->GetGameObject().GetComponent<engine::ui::Text>();
    ASSERT_NE(text, nullptr);
    pump.GetTime().SetTimeScale(0.0f);
    // With the time scale at zero, scaled frames would have no length. Forty frames are more than
    // the thirty held, so just the 0.02 s ones remain and the text settles at 50.
    pump.Pump(40, 1.0 / 50.0);
    EXPECT_EQ(text->GetText(), "50");
}

std::string ReadAll(const std::filesystem::path& path) {
    // Binary mode keeps line ends as written, so the dumps are compared byte for byte. A file that
    // cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(DevFeatures, TheDumpsWriteTheirTablesAnewAndReportAFileThatCannotBeWritten) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("mowland_dump_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto& dump = scene.CreateGameObject("Dump").AddComponent<DumpToCsv>();
    dump.path = dir / "table.csv";
    {
        // The inner scope closes the stream, so the old text is on disk before the dump. It is
        // longer than the table, so a write without truncation would leave its tail behind.
        std::ofstream old(dump.path);
        old << "an older and much longer file\nthat must not survive\n";
    }
    dump.secondStarReward.Coins = {10, 250, 3000};
    ASSERT_TRUE(dump.DumpSecondStarReward());
    EXPECT_EQ(ReadAll(dump.path), "Value\n10\n250\n3000\n");
    // Each pair is price first, then value, in the order of the header: {120, 2} becomes "120, 2".
    dump.upgradeConfig.Levels = {{0, 1}, {120, 2}, {900, 35}};
    ASSERT_TRUE(dump.DumpUpgrade());
    EXPECT_EQ(ReadAll(dump.path), "Price, Value\n0, 1\n120, 2\n900, 35\n");
    // The "missing" directory is not created, so the file cannot be opened, and the dump must
    // return false.
    dump.path = dir / "missing" / "table.csv";
    EXPECT_FALSE(dump.DumpUpgrade());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game
