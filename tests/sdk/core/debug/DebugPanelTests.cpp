// The SDK's debug panel: its fixed tab tree, sections made on first use, the controls' behaviour,
// and the switched-off module (its hook installs nothing).

#include "sdk/core/debug/DebugInstaller.h"
#include "sdk/core/debug/DebugSettings.h"
#include "sdk/core/debug/QLSDKDebug.h"
#include "sdk/core/debug/QuorlaneDebug.h"
#include "sdk/core/locator/ServiceLocator.h"
#include "sdk/core/logging/ILogger.h"

#include "engine/platform/MemoryPrefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sdk {
namespace {

// Keeps log text in call order, with "E " before errors and "W " before warnings so tests can
// check the level. Plain Log calls get no prefix whatever level they carry, and events are
// dropped. Producers are called at once, so lazily built messages are recorded as text too.
class RecordingLogger final : public ILogger {
public:
    LogLevel GetLogLevel() const override { return LogLevel::Info; }
    void SetLogLevel(LogLevel) override {}
    void Log(LogLevel, std::string_view text, std::string_view) override { lines.emplace_back(text); }
    void Log(LogLevel, const Producer& p, std::string_view) override { lines.push_back(p()); }
    void LogInfo(std::string_view text, std::string_view) override { lines.emplace_back(text); }
    void LogInfo(const Producer& p, std::string_view) override { lines.push_back(p()); }
    void LogWarning(std::string_view text, std::string_view) override { lines.push_back("W " + std::string(text)); }
    void LogWarning(const Producer& p, std::string_view) override { lines.push_back("W " + p()); }
    void LogError(std::string_view text, std::string_view) override { lines.push_back("E " + std::string(text)); }
    void LogError(const Producer& p, std::string_view) override { lines.push_back("E " + p()); }
    void LogEvent(std::string_view, std::string_view, std::string_view) override {}
    void LogEvent(std::string_view, std::string_view, const Producer&) override {}
    void LogEvent(std::string_view, std::string_view, const JsonObject&) override {}
    std::vector<std::string> lines;
};

class DebugPanel : public ::testing::Test {
protected:
    // Must be declared before debug, which receives its address: members are built in this order
    // and destroyed in reverse.
    RecordingLogger log;
    QLSDKDebug debug{&log};
};

// Ten leaf tabs own content, while a tab with sub-tabs owns a panel on the next level. Level 0 has
// just BasePanel and level 1 has three panels, of which only the one leading to the active tab is
// visible.
TEST_F(DebugPanel, StartsHiddenOnModulesWithTheFixedTabTree) {
    EXPECT_FALSE(debug.IsShown());
    EXPECT_EQ(debug.ActiveTab(), "Modules");
    for (const char* leaf : {"Application", "Analytics", "Remote Config", "Advertising", "Privacy Policy", "Modules",
                             "IDs", "Package Versions", "Debug", "Performance"})
        EXPECT_NE(debug.Content(leaf), nullptr) << leaf;
    EXPECT_EQ(debug.Content("Commands"), nullptr) << "a tab with sub-tabs holds a panel, not content";
    EXPECT_TRUE(debug.Content("Modules")->Visible);
    ASSERT_EQ(debug.PanelsByDepth().size(), 2u);
    ASSERT_EQ(debug.PanelsByDepth()[0].size(), 1u);
    EXPECT_EQ(debug.PanelsByDepth()[0][0].Name, "BasePanel");
    ASSERT_EQ(debug.PanelsByDepth()[1].size(), 3u);
    for (const auto& panel : debug.PanelsByDepth()[1])
        EXPECT_EQ(panel.Visible, panel.Name == "ConfigurationPanel") << panel.Name;
    // The parent button is selected along with the active leaf, so the whole path is marked.
    EXPECT_TRUE(debug.PanelsByDepth()[0][0].Buttons[1].Selected) << "Configuration is on the path";
    EXPECT_FALSE(debug.PanelsByDepth()[0][0].Buttons[0].Selected);
}

TEST_F(DebugPanel, OpeningATabShowsItsPathAndContentOnly) {
    debug.OpenTab("Remote Config");
    EXPECT_EQ(debug.ActiveTab(), "Remote Config");
    EXPECT_TRUE(debug.Content("Remote Config")->Visible);
    EXPECT_FALSE(debug.Content("Modules")->Visible);
    // Switching to another branch must hide the old panel and also clear its button selection, so
    // buttons in the hidden panels are checked as well.
    for (const auto& panel : debug.PanelsByDepth()[1]) {
        EXPECT_EQ(panel.Visible, panel.Name == "CommandsPanel") << panel.Name;
        for (const auto& button : panel.Buttons)
            EXPECT_EQ(button.Selected, panel.Name == "CommandsPanel" && button.Label == "Remote Config")
                << button.Label;
    }
}

// An unknown tab gives a null control and exactly one error, so callers have to check the pointer.
TEST_F(DebugPanel, AControlForAnUnknownTabLogsTheMissingTabAndIsNotMade) {
    auto button = debug.CreateButton("Cheats", "Main", "Go", {}, [] {});
    EXPECT_EQ(button, nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "E No menu data for tab Cheats! Please check DebugConfig configuration");
}

// The first control creates the Events section and the second finds it by name. Controls keep
// their creation order, so Count is at index 1.
TEST_F(DebugPanel, TwoControlsInANewSectionMakeTheSectionOnce) {
    debug.CreateButton("Analytics", "Events", "Send", {}, [] {});
    debug.CreateInfo("Analytics", "Events", "Count", [] { return std::string("3"); });
    ASSERT_EQ(debug.Content("Analytics")->Sections.size(), 1u);
    EXPECT_EQ(debug.Content("Analytics")->Sections[0]->Controls.size(), 2u);
    EXPECT_EQ(debug.Content("Analytics")->Sections[0]->Controls[1]->Label, "Count");
    EXPECT_TRUE(log.lines.empty());
}

// The setup gives the range 0 to 10 and a start value of 15, which is clamped to 10. The callback
// variable begins at -1, outside the range, so it reveals whether creation called the callback.
TEST_F(DebugPanel, ASliderStartsClampedAndShowsOneDecimal) {
    float reported = -1;
    auto slider = debug.CreateSlider("Debug", "Sliders", "Volume", SliderSetup{0, 10, 15, false, false}, {},
                                     [&](float v) { reported = v; });
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
    EXPECT_EQ(slider->ValueText(), "10.0");
    EXPECT_FLOAT_EQ(reported, -1) << "not applied from start";
    // Only the text is rounded, to "2.3"; the callback receives the unrounded 2.26.
    slider->SetValue(2.26f);
    EXPECT_EQ(slider->ValueText(), "2.3");
    EXPECT_FLOAT_EQ(reported, 2.26f);
}

// Starts switched off, so the first click reports true. Status text and colour follow the state:
// red for Inactive, green for Active.
TEST_F(DebugPanel, AToggleClickedTwiceReportsTrueThenFalse) {
    std::vector<bool> reports;
    auto toggle = debug.CreateToggle("Debug", "Switches", "Logs", false, [&](bool on) { reports.push_back(on); });
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->StatusText(), "Inactive");
    EXPECT_EQ(toggle->StatusColor(), (DebugColor{1, 0, 0, 1}));
    toggle->Click();
    EXPECT_EQ(toggle->StatusText(), "Active");
    EXPECT_EQ(toggle->StatusColor(), (DebugColor{0, 1, 0, 1}));
    toggle->Click();
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
}

TEST_F(DebugPanel, InactiveButtonsDoNotClickAndActivityIsReevaluated) {
    bool allowed = false;
    int clicks = 0;
    auto button = debug.CreateButton(
        "Application", "Main", "Crash", [&] { return allowed; }, [&] { ++clicks; });
    EXPECT_FALSE(button->IsActive());
    button->Click();
    allowed = true;
    // The button's activity is evaluated again here, after the condition has changed. The click
    // made while it was inactive is lost, not queued, so only the later one counts.
    button->ApplyActivity();
    button->Click();
    EXPECT_EQ(clicks, 1);
}

// Creation evaluates each getter once, so both begin at 1. The 31 ticks add 31 refreshes to the
// fast one, giving 32. They cover 31/60 s, about 0.517 s, which passes the half-second mark once
// and gives 2 for the slow one. The extra tick past 30 avoids depending on float rounding at
// exactly 0.5.
TEST_F(DebugPanel, AutoUpdatedControlsRefreshEveryFrameOrEveryHalfSecond) {
    int fast = 0, slow = 0;
    auto everyFrame = debug.CreateInfo(
        "IDs", "Ids", "Fast", [&] { return std::to_string(++fast); }, [] { return true; }, true);
    auto halfSecond = debug.CreateInfo(
        "IDs", "Ids", "Slow", [&] { return std::to_string(++slow); }, [] { return true; });
    EXPECT_EQ(everyFrame->Shown(), "1");
    for (int i = 0; i < 31; ++i) debug.Tick(1.0f / 60.0f);
    EXPECT_EQ(everyFrame->Shown(), "32");
    EXPECT_EQ(halfSecond->Shown(), "2") << "one refresh in half a second";
}

TEST_F(DebugPanel, FoldingBySignAndByDefault) {
    debug.CreateStatus("Performance", "Fps", "On", [] { return true; });
    // A non-owning pointer into the panel's section list, valid while the panel keeps the section.
    ContentSection* section = debug.Content("Performance")->Sections[0].get();
    EXPECT_EQ(section->FoldSign(), "-");
    // An open section has no fixed height, so the value is empty; folding sets it to 100.
    EXPECT_FALSE(section->Height());
    section->ToggleFold();
    EXPECT_EQ(section->FoldSign(), "+");
    EXPECT_FLOAT_EQ(*section->Height(), 100.0f);
    // Unfolds again first, so that Folded being true below can only come from the default-fold
    // call.
    section->ToggleFold();
    debug.SetSectionFoldedByDefault("Performance", "Fps");
    EXPECT_TRUE(section->Folded);
    EXPECT_TRUE(section->FoldedByDefault);
    // The two failures are told apart: here the tab exists but the section does not, while the
    // next call fails on the tab itself. Neither call creates anything.
    debug.SetSectionFoldedByDefault("Performance", "Memory");
    debug.SetSectionFoldedByDefault("Cheats", "Fps");
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "E No section Memory in tab Performance");
    EXPECT_EQ(log.lines[1], "E No menu data for tab Cheats! Please check DebugConfig configuration");
}

// With the switch off, Configure must leave the locator without installers. DebugInstaller can
// still be built directly and reports its priority.
TEST(DebugModule, TheSwitchIsOffAndTheHookInstallsNothing) {
    EXPECT_FALSE(QuorlaneDebug::IsDebug);
    ServiceLocator locator;
    DebugConfiguration::Configure(locator);
    EXPECT_EQ(locator.InstallerCount(), 0u);
    DebugInstaller installer;
    EXPECT_EQ(installer.Priority(), InstallerPriority::Debug);
}

TEST(DebugModule, SettingsKeepTheirKeysAndDefaults) {
    engine::MemoryPrefs prefs;
    DebugSettings settings(prefs);
    EXPECT_FALSE(settings.IsFolded());
    EXPECT_EQ(settings.FontSize(), 30);
    EXPECT_FALSE(settings.AreModulesOn());
    settings.SetFolded(true);
    settings.SetModulesOn(true);
    // Flags are stored as int 1 under these exact keys; renaming a key would lose the settings
    // already saved.
    EXPECT_EQ(prefs.GetInt("DebugFolding"), 1);
    EXPECT_EQ(prefs.GetInt("DebugModules"), 1);
    DebugModuleSettings module;
    EXPECT_TRUE(module.IsDebugEnabled());
    std::vector<bool> changes;
    // The event belongs to the class and not to module, so a listener could outlive this test. The
    // lambda refers to the local changes vector, which is why it is removed by id before the end.
    const auto id = DebugModuleSettings::OnDebugAvailabilityStatusChanged().Add([&](bool v) { changes.push_back(v); });
    module.SetDebugEnabled(false);
    // Setting the same value again must raise no event, so changes holds one false.
    module.SetDebugEnabled(false);
    DebugModuleSettings::OnDebugAvailabilityStatusChanged().Remove(id);
    EXPECT_EQ(changes, (std::vector<bool>{false}));
    // The display name leaves out the leading "QuorlaneSDK." of the package name.
    EXPECT_EQ((PackageInfo{"com.q.ads", "QuorlaneSDK.Ads", "1.2"}).DebugName(), "Ads");
}

}  // namespace
}  // namespace sdk
