// The whole wiring, headless on the designers' data and the real installers: every context the
// running game builds (project, main, platform, each island by travel, each object context,
// pooled and factory-made ones included, and the two test scenes) is compared binding by binding
// with the installers' table kept in WiringTable.json, and every binding is resolved.
// WIRING_DUMP=1 prints what each context binds.

#include "core/config/ESettingsVersion.h"
#include "core/config/FeatureFlagsConfig.h"
#include "core/config/RootConfig.h"
#include "core/config/RootConfigLoader.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "core/profile/LevelProfile.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/BindingInfo.h"
#include "engine/di/Container.h"
#include "engine/di/ObjectContext.h"
#include "engine/di/SceneContext.h"
#include "engine/di/TypeName.h"
#include "engine/input/Joystick.h"
#include "engine/platform/MemoryPrefs.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/serial/Assets.h"
#include "farm/buyers/BuyerFacade.h"
#include "farm/employees/EmployeeFacade.h"
#include "farm/goods/Goods.h"
#include "farm/money/Money.h"
#include "game/GameMain.h"
#include "game/devtools/ProductStackControllerTest.h"
#include "game/installers/FarmerInstaller.h"
#include "game/scenes/GameScenes.h"
#include "sdk/core/Quorlane.h"
#include "tests/support/FramePump.h"
#include "tests/support/SourceTree.h"
#include "ui/effects/RewardBillboard.h"
#include "ui/map/MapIslandInstaller.h"
#include "ui/map/MapIslandView.h"
#include "world/hay/Hay.h"
#include "world/hub/IIslandProxy.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace game {
namespace {

// Only the first character counts, so "1" and "10" both turn dumping on, while "0", "true", an
// empty value or an unset variable leave it off. The null test has to come before the dereference,
// because getenv gives null for a variable that is not set.
bool Dumping() {
    const char* dump = std::getenv("WIRING_DUMP");
    return dump && *dump == '1';
}

// Prints one line per binding in the container's listing order, with its id after a # when it has
// one. Compare checks the table against that same order, so the output can be laid beside a
// context's rows when the table has to be changed.
void Dump(const std::string& context, engine::di::Container& c) {
    std::cout << "== " << context << "\n";
    for (const auto& b : c.Listing()) {
        std::cout << "  " << b.concrete << (b.id.empty() ? "" : " #" + b.id) << " | " << b.Form() << " | ";
        for (const auto& k : b.contracts) std::cout << k << " ";
        std::cout << "| " << b.installer << "\n";
    }
}

// The fixture holds one running game per test. A test calls StartGame, which leaves the scenes
// still to come up, then RunUntilLevelReady, and only after that reads the scene containers
// through Main, Platform and Scene. Before that those calls may give null.
class Wiring : public ::testing::Test {
protected:
    void SetUp() override {
        // The console switch is static and so outlives a test; TearDown turns it back on for the
        // tests that follow.
        engine::Log::SetConsole(false);
        sdk::Quorlane::ResetForTests();
    }
    void TearDown() override {
        // The game goes first. It was given the addresses of the pump's application and of the
        // preferences, and it should be torn down before the static SDK state is reset rather than
        // after it.
        game.reset();
        sdk::Quorlane::ResetForTests();
        engine::Log::SetConsole(true);
    }

    static std::shared_ptr<RootConfig> RealConfig() {
        return LoadRootConfig(engine::Assets::Shared().Root() / "config");
    }

    // The options are taken by value so that both preference pointers can be replaced with the
    // fixture's in-memory store; whatever the caller put there is lost. Other options, such as the
    // scene hook of the missing-component test, pass through unchanged. A test that alters the
    // configuration has to do so before this call.
    void StartGame(std::shared_ptr<RootConfig> config, GameOptions options = {}) {
        options.prefs = &prefs;
        options.sdk.Prefs = &prefs;
        game = std::make_unique<GameMain>(pump.App(), options, std::move(config));
        game->Start();
    }

    engine::di::Container& Project() { return game->ProjectContainer(); }
    // Gives null when the named scene has no container, and the travel test relies on that to show
    // that the island left behind is gone. The pointer should be asked for again after a travel or
    // a reset, not kept.
    engine::di::Container* Scene(const std::string& name) { return GameScenes::SceneContainer(pump.App(), name); }
    engine::di::Container* Main() { return Scene(game->Config().Scenes->Main); }
    engine::di::Container* Platform() { return Scene(game->Config().Scenes->Platform); }
    // Level numbers start at 1 and wrap round the island list. With three islands, level 3 gives
    // index 2 and level 4 gives (4 - 1) % 3 = 0, the first island again. The list must not be
    // empty, as the remainder would divide by zero, and a level number of 0 would turn into a huge
    // unsigned value and pick an unrelated island.
    std::string IslandName(int levelNumber) const {
        const auto& islands = game->Config().Scenes->Islands;
        return islands[static_cast<std::size_t>(levelNumber - 1) % islands.size()];
    }

    // The default limit is 1800 frames, 30 seconds of game time at 1/60 s a frame. It returns
    // false when the limit runs out, so callers wrap it in ASSERT_TRUE: the containers they read
    // next could be null.
    bool RunUntilLevelReady(int levelNumber, int maxFrames = 60 * 30) {
        return pump.PumpUntil(
            [&] {
                // Each condition guards the one after it. The main scene is looked up only once
                // the project context exists, and the level service is resolved only once the main
                // and island containers are there. This matters during travel and reset as well as
                // at start, because scenes come and go between frames.
                engine::di::Container* main = game->HasProjectContext() ? Main() : nullptr;
                return main && Scene(IslandName(levelNumber)) && main->Resolve<IGcLevel>()->IsLevelLoaded();
            },
            maxFrames);
    }

    engine::testing::FramePump pump;
    engine::MemoryPrefs prefs;
    // Declared last so that it is destroyed first, even if TearDown did not run; it holds pointers
    // to the two members above.
    std::unique_ptr<GameMain> game;
};

// Walks the scene root by root and collects the contexts at any depth, inactive objects included.
// The pointers belong to the scene's objects, so callers use the list at once and gather it anew
// after the scene has changed.
std::vector<engine::di::ObjectContext*> ObjectContexts(engine::Scene& scene) {
    std::vector<engine::di::ObjectContext*> out;
    for (engine::GameObject* root : scene.RootGameObjects())
        for (auto* context : root->GetComponentsInChildren<engine::di::ObjectContext>(true)) out.push_back(context);
    return out;
}

// The feature switches a table row may depend on.
struct Switches {
    bool withIap = false;
    ESettingsVersion settings = ESettingsVersion::None;
    bool withFarmerSystem = false;

    // The flags are copied here. A test that changes the configuration must do it before making
    // this object, or the table would be judged by the old values.
    explicit Switches(const FeatureFlagsConfig& flags)
        : withIap(flags.WithIAP), settings(flags.SettingsVerstion), withFarmerSystem(flags.WithFarmerSystem) {}

    // Says whether a row applies. A row without a condition yields an empty text and applies in
    // every configuration. With the settings version at Simple, "SettingsVerstion=Simple" holds
    // and "SettingsVerstion=WithIap" does not. The strings have to match the table letter by
    // letter, odd spelling included. An unknown condition fails the test and then counts as
    // switched off, so the comparison goes on to the remaining rows.
    bool Holds(const std::string& when) const {
        if (when.empty()) return true;
        if (when == "WithIAP") return withIap;
        if (when == "!WithIAP") return !withIap;
        if (when == "WithFarmerSystem") return withFarmerSystem;
        if (when == "!WithFarmerSystem") return !withFarmerSystem;
        if (when == "SettingsVerstion=Simple") return settings == ESettingsVersion::Simple;
        if (when == "SettingsVerstion=WithIap") return settings == ESettingsVersion::WithIap;
        ADD_FAILURE() << "the table names an unknown switch: " << when;
        return false;
    }
};

// The table is read on the first call and kept for the whole process, so the references Compare
// takes into it stay valid. A missing file is recorded as a failure first, and the parser then
// throws on the unreadable stream, which ends the calling test.
const nlohmann::json& Table() {
    static const nlohmann::json table = [] {
        std::ifstream in(mowland::testing::SourceTree() / "tests" / "game" / "WiringTable.json");
        EXPECT_TRUE(in) << "WiringTable.json is missing";
        return nlohmann::json::parse(in);
    }();
    return table;
}

// An absent key reads as an empty string, and callers give that a meaning: no id matches a binding
// without an id, and no "when" means no condition. A key that is present but not a string makes
// the JSON library throw.
std::string Text(const nlohmann::json& row, const char* key) {
    return row.contains(key) ? row.at(key).get<std::string>() : std::string();
}

// The classes a row is found under: the table's own, or those the game binds in its place.
std::vector<std::string> Classes(const nlohmann::json& row) {
    // A recorded list replaces the table's own class name altogether; it is not added to it.
    if (row.contains("bound") && row.at("bound").contains("classes"))
        return row.at("bound").at("classes").get<std::vector<std::string>>();
    // Without a recorded list the row is looked for under its own name and under the matching
    // interface name: "HudView" is found as "HudView" or as "IHudView".
    return {Text(row, "class"), "I" + Text(row, "class")};
}

// The recorded form wins over the row's own. It is independent of the recorded classes, so a row
// may override its form, its classes or both.
std::string ExpectedForm(const nlohmann::json& row) {
    if (row.contains("bound") && row.at("bound").contains("form")) return row.at("bound").at("form");
    return Text(row, "form");
}

// Compares one context's bindings with its table: every row that applies is bound in the form
// the table gives (or the recorded one), in the table's order unless recorded otherwise; a row
// that does not apply is not bound; every other binding is listed as an extra. Then each binding
// is resolved in its lifetime. Returns the number of rows found.
int Compare(const std::string& key, engine::di::Container& c, const Switches& switches) {
    SCOPED_TRACE("context " + key + " (" + c.ContextName() + ")");
    const nlohmann::json& table = Table().at("contexts");
    if (!table.contains(key)) {
        ADD_FAILURE() << "no table for " << key;
        return 0;
    }
    const nlohmann::json& context = table.at(key);
    // Positions in this list carry meaning: they are the order being checked, the index into the
    // claimed flags and the argument of ResolveListed. It must not be sorted or filtered on the
    // way.
    const std::vector<engine::di::BindingInfo> listing = c.Listing();
    std::vector<bool> used(listing.size(), false);
    int found = 0;
    // Signed and starting at -1, so that a first row matched at position 0 still counts as later
    // than the one before it. That is also why the positions are cast to long below.
    long last = -1;
    std::string lastClass;
    for (const nlohmann::json& row : context.at("rows")) {
        const std::string name = Text(row, "class");
        const std::string id = Text(row, "id");
        std::vector<std::size_t> matches;
        // Matches are gathered class by class, so the first entry belongs to the first class name
        // that matched and need not have the lowest position. For "Foo" at position 7 and "IFoo"
        // at position 3 the list is 7, 3, and the order check uses 7. A row claims every unclaimed
        // binding with its class and id, and claimed ones are out of reach of later rows.
        for (const std::string& candidate : Classes(row))
            for (std::size_t i = 0; i < listing.size(); ++i)
                if (!used[i] && listing[i].concrete == candidate && listing[i].id == id) matches.push_back(i);
        if (!switches.Holds(Text(row, "when"))) {
            // The matches are not claimed here, so a binding that should be off is reported a
            // second time by the check for unlisted bindings, unless the extras name it.
            EXPECT_TRUE(matches.empty()) << name << " is bound though its switch (" << Text(row, "when") << ") is off";
            continue;
        }
        // Tested after the switch, so the note counts only in configurations where the row would
        // apply. Once the class is bound after all, the failure asks for the note to be removed,
        // which keeps the table true.
        if (row.contains("absent")) {
            EXPECT_TRUE(matches.empty()) << name << " is bound now: drop its absent note";
            continue;
        }
        if (matches.empty()) {
            ADD_FAILURE() << name << " (" << ExpectedForm(row) << ") is not bound";
            continue;
        }
        ++found;
        for (std::size_t i : matches) {
            used[i] = true;
            EXPECT_EQ(listing[i].Form(), ExpectedForm(row)) << name << " bound as " << listing[i].concrete;
        }
        // A row marked out of order is not checked and does not move the mark either. With
        // positions 0, 5 (marked) and 1 the mark stays at 0 and the third row passes; if the
        // marked row had moved it to 5, position 1 would fail.
        if (!row.contains("outOfOrder")) {
            EXPECT_GT(static_cast<long>(matches.front()), last) << name << " comes before " << lastClass;
            last = static_cast<long>(matches.front());
            lastClass = name;
        }
    }
    std::vector<std::string> extras;
    // The list is optional. Its entries are compared by class name alone, without id or form, and
    // they permit a binding rather than demand one.
    for (const nlohmann::json& extra : context.value("extra", nlohmann::json::array()))
        extras.push_back(extra.at("class"));
    for (std::size_t i = 0; i < listing.size(); ++i) {
        if (used[i]) continue;
        bool listed = std::find(extras.begin(), extras.end(), listing[i].concrete) != extras.end();
        EXPECT_TRUE(listed) << "unlisted binding " << listing[i].concrete << " (" << listing[i].Form() << ") by "
                            << listing[i].installer;
    }
    // Every binding resolves, in its lifetime.
    for (std::size_t i = 0; i < listing.size(); ++i) {
        const auto& b = listing[i];
        // Such a binding has had its place and form checked above, but it is not resolved from
        // this container.
        if (b.everySubContainer) continue;
        SCOPED_TRACE(b.concrete);
        // The flag comes from the listing taken before anything was resolved here, so it shows
        // what the context made by itself. Taking the listing again inside this loop would spoil
        // the check, since resolving makes instances.
        if (b.scope == "eager single") EXPECT_TRUE(b.made) << "an eager single is made with its context";
        // These pointers stay held while the binding is resolved a second time. If they were
        // released, a transient's new instance could land on the freed address and look like the
        // old one.
        std::vector<std::shared_ptr<const void>> first;
        try {
            first = c.ResolveListed(i);
        } catch (const std::exception& e) {
            // A failure is recorded and the loop goes on, so one run lists all the bindings that
            // cannot be resolved instead of stopping at the first.
            ADD_FAILURE() << "does not resolve: " << e.what();
            continue;
        }
        // A binding that collects from the hierarchy may give none or several instances; the other
        // sources must give exactly one.
        if (b.source != "all from hierarchy") EXPECT_EQ(first.size(), 1u);
        const std::vector<std::shared_ptr<const void>> second = c.ResolveListed(i);
        // The vectors compare by address, element by element. A transient must give another object
        // on the second call, and any other scope must give the same objects in the same order.
        if (b.scope == "transient") {
            EXPECT_NE(first, second) << "a transient binding gives a new instance each time";
        } else {
            EXPECT_EQ(first, second) << "a single binding gives the same instance each time";
        }
    }
    return found;
}

// The table of an object context: the installer of its first binding.
std::string ObjectKey(engine::di::Container& c) {
    auto listing = c.Listing();
    return listing.empty() ? std::string() : "object:" + listing.front().installer;
}

TEST_F(Wiring, DumpsTheContexts) {
    // The skip leaves the test at once, so an ordinary run does not pay for starting the game
    // here. Nothing is compared in this test; it prints what is needed to write or update the
    // table.
    if (!Dumping()) GTEST_SKIP() << "set WIRING_DUMP=1";
    StartGame(RealConfig());
    ASSERT_TRUE(RunUntilLevelReady(1));
    Dump("project", game->ProjectContainer());
    Dump("main", *Main());
    Dump("platform", *Platform());
    Dump("island", *Scene(IslandName(1)));
    for (const std::string& name : {game->Config().Scenes->Platform, IslandName(1)}) {
        for (auto* context : ObjectContexts(*pump.App().Scenes().GetSceneByName(name)))
            if (context->IsBuilt()) Dump(name + "/" + context->GetGameObject().Name(), context->GetContainer());
    }
}

// Compares every built object context of a scene with its installer's table; returns how many.
int CompareObjects(engine::Scene& scene, const Switches& switches, std::map<std::string, int>& seen) {
    int count = 0;
    for (auto* context : ObjectContexts(scene)) {
        // An unbuilt context has no bindings to compare yet, so it is left out and does not count
        // as met.
        if (!context->IsBuilt()) continue;
        const std::string key = ObjectKey(context->GetContainer());
        if (key.empty()) continue;
        Compare(key, context->GetContainer(), switches);
        ++seen[key];
        ++count;
    }
    return count;
}

TEST_F(Wiring, EveryContextOnEveryIslandAndAfterAResetMatchesTheTable) {
    auto config = RealConfig();
    const Switches switches(*config->FeatureFlags);
    StartGame(config);
    ASSERT_TRUE(RunUntilLevelReady(1));
    // Counts the object contexts met per table key across all scenes of this test. At the end the
    // keys are read with operator[], which adds a zero for an installer that was not met, so its
    // absence shows up as a failed count.
    std::map<std::string, int> seen;
    Compare("project", game->ProjectContainer(), switches);
    Compare("main", *Main(), switches);
    Compare("platform", *Platform(), switches);
    Compare("island", *Scene(IslandName(1)), switches);
    CompareObjects(*pump.App().Scenes().GetSceneByName(game->Config().Scenes->Platform), switches, seen);
    CompareObjects(*pump.App().Scenes().GetSceneByName(IslandName(1)), switches, seen);

    // An employee made by its factory gets an object context of its own.
    auto employees = Platform()->Resolve<EmployeeFacade::Factory>();
    // The platform's objects were walked before this employee existed, so its context is compared
    // and counted by hand. The cast from the interface is needed to reach the game object that
    // carries the context.
    std::shared_ptr<IEmployeeFacade> employee = employees->Create(glm::vec3(2, 0, 2));
    ASSERT_NE(employee, nullptr);
    auto* hired = dynamic_cast<EmployeeFacade*>(employee.get());
    ASSERT_NE(hired, nullptr);
    auto* employeeContext = hired->GetGameObject().GetComponent<engine::di::ObjectContext>();
    ASSERT_NE(employeeContext, nullptr);
    EXPECT_EQ(employeeContext->GetContainer().Parent(), Platform());
    Compare(ObjectKey(employeeContext->GetContainer()), employeeContext->GetContainer(), switches);
    ++seen[ObjectKey(employeeContext->GetContainer())];

    // Each travel rebuilds the island context alone.
    auto level = Main()->Resolve<IGcLevel>();
    auto islandHub = Platform()->Resolve<IIslandProxy>();
    engine::di::Container* main = Main();
    engine::di::Container* platform = Platform();
    const int islands = static_cast<int>(game->Config().Scenes->Islands.size());
    // Starts at 2 because island 1 is already up. The number does not pass the length of the list,
    // so IslandName does not wrap and each pass lands on a different entry.
    for (int n = 2; n <= islands; ++n) {
        SCOPED_TRACE("island " + std::to_string(n));
        level->GoToIsland(n);
        ASSERT_TRUE(RunUntilLevelReady(n));
        EXPECT_EQ(Main(), main);
        // The resolved services are compared as well as the container pointers. A rebuilt
        // container could happen to reuse an old address, but the old services are still held
        // here, so a new one cannot be mistaken for them.
        EXPECT_EQ(Main()->Resolve<IGcLevel>(), level);
        EXPECT_EQ(Platform(), platform);
        EXPECT_EQ(Platform()->Resolve<IIslandProxy>(), islandHub);
        EXPECT_EQ(Scene(IslandName(n - 1)), nullptr);
        Compare("island", *Scene(IslandName(n)), switches);
        CompareObjects(*pump.App().Scenes().GetSceneByName(IslandName(n)), switches, seen);
    }

    // A reset rebuilds main, platform and island; their profile is the new one.
    auto manager = game->ProjectContainer().Resolve<IGameProfileManager>();
    // Held across the reset so that the new profile cannot take over the old one's address and
    // seem unchanged.
    std::shared_ptr<GameProfile> before = manager->GetGameProfile();
    level->ResetGame();
    // Waits until the main scene offers a different level service, for at most 600 frames. Only
    // then does the readiness check that follows speak of the rebuilt scenes and not of those
    // being torn down. The main container may be missing in between, hence the null test.
    ASSERT_TRUE(pump.PumpUntil([&] { return Main() && Main()->Resolve<IGcLevel>() != level; }, 600));
    ASSERT_TRUE(RunUntilLevelReady(1));
    std::shared_ptr<GameProfile> after = manager->GetGameProfile();
    EXPECT_NE(after, before);
    EXPECT_NE(Platform()->Resolve<IIslandProxy>(), islandHub);
    for (engine::di::Container* scene : {Main(), Platform(), Scene(IslandName(1))}) {
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->Resolve<GameProfile>(), after) << scene->ContextName();
    }
    Compare("main", *Main(), switches);
    Compare("platform", *Platform(), switches);
    Compare("island", *Scene(IslandName(1)), switches);
    // Every object installer of the running game was met.
    for (const char* installer :
         {"HeroInstaller", "UnloadBuildingInstaller", "HayloftInstaller", "FarmBuildingInstaller", "MarketInstaller",
          "FarmStackInstaller", "MoneyHeapInstaller", "AnimalInstaller", "BuyerInstaller", "FarmerInstaller",
          "BoosterInstaller"})
        EXPECT_GT(seen["object:" + std::string(installer)], 0) << installer;
}

struct MissingCase {
    // Becomes part of the test's name, so it is limited to letters and digits.
    std::string name;
    std::string scene;   // empty: the first island
    // When this is empty, the component is removed from every object of the scene that has it.
    std::string object;  // the object whose component goes
    std::string component;
    std::vector<std::string> named;  // what the exit message must name
};

class WiringMissingComponent : public Wiring, public ::testing::WithParamInterface<MissingCase> {};

// Scene data without a component its context binds from the hierarchy: the run ends with an
// error naming the component, where it was looked for and the installer, and a non-zero code.
TEST_P(WiringMissingComponent, EndsTheRunNamingComponentPlaceAndInstaller) {
    const MissingCase& param = GetParam();
    auto config = RealConfig();
    // The island's name comes from the configuration, so the case holds when the islands are
    // renamed or reordered.
    const std::string scene = param.scene.empty() ? config->Scenes->Islands.front() : param.scene;
    GameOptions options;
    // The hook runs when a scene's objects exist but its context has not yet looked for them,
    // which is why removing a component here makes the context fail. It is called for other scenes
    // too and must leave those alone.
    options.afterSceneBuild = [&](engine::Scene& built) {
        if (built.Name() != scene) return;
        int destroyed = 0;
        for (engine::GameObject* root : built.RootGameObjects()) {
            for (engine::Transform* t : root->GetComponentsInChildren<engine::Transform>(true)) {
                engine::GameObject& object = t->GetGameObject();
                if (!param.object.empty() && object.Name() != param.object) continue;
                for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
                    engine::Component& c = *object.GetComponentAt(i);
                    // Compares the exact dynamic type, so a derived component is not matched by
                    // its base's name. The case gives the concrete class, while the message may
                    // name the interface that was asked for, as with HudView and IHudView.
                    if (engine::di::TypeNameOf(typeid(c)) != param.component) continue;
                    c.Destroy();
                    ++destroyed;
                }
            }
        }
        // Without this check a renamed object or component would leave the scene whole, and the
        // test would run out its 1800 frames and fail without saying why.
        EXPECT_GT(destroyed, 0) << "no " << param.component << " in " << scene;
    };
    // Has to exist before the game starts, because the error is logged while the scenes are being
    // built.
    engine::LogCapture log;
    StartGame(config, options);
    ASSERT_TRUE(pump.PumpUntil([&] { return game->ExitCode() != 0; }, 60 * 30));
    EXPECT_EQ(game->ExitCode(), GameScenes::ContextBuildFailedExitCode);
    for (const std::string& part : param.named)
        EXPECT_NE(game->ExitMessage().find(part), std::string::npos) << part << " in: " << game->ExitMessage();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "could not be built"));
    EXPECT_TRUE(pump.App().IsQuitting());
}

INSTANTIATE_TEST_SUITE_P(
    SceneData, WiringMissingComponent,
    ::testing::Values(MissingCase{"TheMainScenesVeil",
                                  "Main",
                                  "Veil",
                                  "Veil",
                                  {"No Veil found", "scene 'Main'", "installer MainSceneInstaller"}},
                      MissingCase{"TheMainScenesHudRoot",
                                  "Main",
                                  "",
                                  "HudView",
                                  {"No IHudView found", "scene 'Main'", "installer HudInstaller"}},
                      MissingCase{"TheUnloadBuildingsView",
                                  "Platform",
                                  "Building_Sell",
                                  "UnloadBuildingView",
                                  {"No UnloadBuildingView found", "object 'Building_Sell' of scene 'Platform'",
                                   "installer UnloadBuildingInstaller"}},
                      MissingCase{"TheIslandsGrassRecord",
                                  "",
                                  "IslandGrassRecord",
                                  "IslandGrassRecord",
                                  {"No IslandGrassRecord found", "installer IslandSceneInstaller"}}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return info.param.name; });

struct SwitchCase {
    std::string name;
    bool withIap;
    ESettingsVersion settings;
    bool withFarmerSystem;
};

class WiringSwitches : public Wiring, public ::testing::WithParamInterface<SwitchCase> {};

// The switched rows follow the configuration: the offer screen and its controller, the settings
// view of the chosen version, the meta-tutorial and the unload building's production.
TEST_P(WiringSwitches, TheSwitchedRowsFollowTheConfiguration) {
    const SwitchCase& param = GetParam();
    auto config = RealConfig();
    // The flags are set before both the switches and the game read them, so the expected rows and
    // the installed ones follow the same values.
    config->FeatureFlags->WithIAP = param.withIap;
    config->FeatureFlags->SettingsVerstion = param.settings;
    config->FeatureFlags->WithFarmerSystem = param.withFarmerSystem;
    const Switches switches(*config->FeatureFlags);
    StartGame(config);
    ASSERT_TRUE(RunUntilLevelReady(1));
    Compare("main", *Main(), switches);
    Compare("platform", *Platform(), switches);
    Compare("island", *Scene(IslandName(1)), switches);
    std::map<std::string, int> seen;
    CompareObjects(*pump.App().Scenes().GetSceneByName(game->Config().Scenes->Platform), switches, seen);
    // The settings view bound is the chosen one, and only it.
    const bool simple = param.settings == ESettingsVersion::Simple;
    // Counted so that a missing view and a second one both fail; checking the names alone would
    // pass when neither view is bound.
    int views = 0;
    for (const auto& b : Main()->Listing()) {
        if (b.concrete == "UiSettingsV15" || b.concrete == "UiSettingsV16") {
            ++views;
            EXPECT_EQ(b.concrete, simple ? "UiSettingsV15" : "UiSettingsV16");
        }
    }
    EXPECT_EQ(views, 1);
}

// The cases cover all four pairings of purchases and settings version, and the farmer system both
// on and off, but not all eight combinations of the three switches.
INSTANTIATE_TEST_SUITE_P(Flags, WiringSwitches,
                         ::testing::Values(SwitchCase{"IapSimpleFarm", true, ESettingsVersion::Simple, true},
                                           SwitchCase{"IapWithIapFarm", true, ESettingsVersion::WithIap, true},
                                           SwitchCase{"NoIapSimpleFarm", false, ESettingsVersion::Simple, true},
                                           SwitchCase{"NoIapWithIapNoFarm", false, ESettingsVersion::WithIap, false},
                                           SwitchCase{"IapSimpleNoFarm", true, ESettingsVersion::Simple, false}),
                         [](const ::testing::TestParamInfo<SwitchCase>& info) { return info.param.name; });

// "None" would leave the settings button without a panel: the configuration refuses it at load.
TEST_F(Wiring, ASettingsVersionOfNoneIsRefusedAtConfigurationLoad) {
    const auto source = engine::Assets::Shared().Root() / "config";
    // The process id keeps test processes that run side by side out of each other's copy. The
    // removal that follows clears anything left by an earlier process that had the same id.
    const auto dir = std::filesystem::temp_directory_path() / ("mowland-wiring-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::copy(source, dir, std::filesystem::copy_options::recursive);
    nlohmann::json flags;
    {
        // Read in a scope of its own so that the file is closed before it is written again.
        std::ifstream in(dir / "FeatureFlags.json");
        flags = nlohmann::json::parse(in);
    }
    flags["SettingsVerstion"] = "None";
    // The stream is a temporary and closes at the end of this statement, so the loader finds the
    // complete file.
    std::ofstream(dir / "FeatureFlags.json") << flags.dump(2);
    try {
        LoadRootConfig(dir);
        ADD_FAILURE() << "a settings version of None was accepted";
    } catch (const ConfigLoadError& e) {
        // The message has to name the field, so that whoever edits the configuration can find it.
        EXPECT_NE(std::string(e.what()).find("SettingsVerstion"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(dir);
}

// The pools: their sizes at start, how they grow and where their objects are parked.
TEST_F(Wiring, PoolsStartAtTheirSizesGrowAsTheyShouldAndParkInTheirGroups) {
    StartGame(RealConfig());
    ASSERT_TRUE(RunUntilLevelReady(1));
    engine::Scene& platform = *pump.App().Scenes().GetSceneByName(game->Config().Scenes->Platform);
    engine::Scene& main = *pump.App().Scenes().GetSceneByName(game->Config().Scenes->Main);
    auto parkedIn = [](engine::Scene& scene, const char* group) {
        for (engine::GameObject* root : scene.RootGameObjects())
            if (root->Name() == group) return root;
        // The cast is needed because both returns of the lambda must have the same type for it to
        // be deduced.
        return static_cast<engine::GameObject*>(nullptr);
    };

    // Hay: no pieces made for the pool itself (the ones there are came from a warm-up of what the
    // island holds), and one more per request beyond those.
    auto hay = Platform()->Resolve<Hay::Pool>();
    EXPECT_EQ(hay->Group(), parkedIn(platform, "Hays"));
    std::vector<Hay*> pieces;
    // The total counts spawned and parked objects together, so emptying the pool must leave it
    // unchanged. The growth of one per request can be measured only after that.
    const std::size_t hayTotal = hay->NumTotal();
    while (hay->NumInactive() > 0) pieces.push_back(&hay->Spawn(glm::vec3(0), glm::quat(1, 0, 0, 0)));
    EXPECT_EQ(hay->NumTotal(), hayTotal);
    pieces.push_back(&hay->Spawn(glm::vec3(0), glm::quat(1, 0, 0, 0)));
    EXPECT_EQ(hay->NumTotal(), hayTotal + 1);
    pieces.push_back(&hay->Spawn(glm::vec3(0), glm::quat(1, 0, 0, 0)));
    EXPECT_EQ(hay->NumTotal(), hayTotal + 2);
    for (Hay* piece : pieces) hay->Despawn(*piece);

    // Goods: 40, doubling.
    auto goods = Platform()->Resolve<Goods::Pool>();
    EXPECT_EQ(goods->Group(), parkedIn(platform, "Goods"));
    // A lower bound, because the running island may already have made the pool grow. The growth is
    // therefore measured from the total found here.
    EXPECT_GE(goods->NumTotal(), 40u);
    std::vector<Goods*> taken;
    const std::size_t goodsTotal = goods->NumTotal();
    while (goods->NumInactive() > 0) taken.push_back(&goods->Spawn(glm::vec3(0), EGoods::Hay));
    taken.push_back(&goods->Spawn(glm::vec3(0), EGoods::Hay));
    // One request beyond the last parked object doubles the pool: 40 becomes 80, and if it had
    // already grown to 80 it becomes 160.
    EXPECT_EQ(goods->NumTotal(), goodsTotal * 2);
    for (Goods* g : taken) goods->Despawn(*g);

    // Money packs: 100, one at a time.
    auto money = Platform()->Resolve<Money::Pool>();
    EXPECT_EQ(money->Group(), parkedIn(platform, "Money"));
    EXPECT_GE(money->NumTotal(), 100u);
    std::vector<Money*> packs;
    const std::size_t moneyTotal = money->NumTotal();
    while (money->NumInactive() > 0) packs.push_back(&money->Spawn(glm::vec3(0)));
    packs.push_back(&money->Spawn(glm::vec3(0)));
    EXPECT_EQ(money->NumTotal(), moneyTotal + 1);
    for (Money* m : packs) money->Despawn(*m);

    // Buyers: 10, one at a time, under "BuyerPool".
    auto buyers = Platform()->Resolve<BuyerFacade::Pool>();
    EXPECT_EQ(buyers->Group(), parkedIn(platform, "BuyerPool"));
    EXPECT_GE(buyers->NumTotal(), 10u);

    // Reward labels in the main scene: 30, one at a time.
    auto labels = Main()->Resolve<RewardBillboard::Pool>();
    EXPECT_EQ(labels->Group(), parkedIn(main, "RewardBillboard"));
    // Exact, unlike the pools of the platform: no label beyond the starting 30 is expected to have
    // been needed by now.
    EXPECT_EQ(labels->NumTotal(), 30u);
    std::vector<RewardBillboard*> shown;
    while (labels->NumInactive() > 0) shown.push_back(&labels->Spawn(glm::vec3(0), 1));
    shown.push_back(&labels->Spawn(glm::vec3(0), 1));
    EXPECT_EQ(labels->NumTotal(), 31u);
    for (RewardBillboard* l : shown) labels->Despawn(*l);
}

// A world-map tile takes its island number from its place among its siblings and shows that
// island's saved level.
TEST_F(Wiring, AThirdChildMapTileIsIslandThreeAndShowsTheThirdLevel) {
    auto config = RealConfig();
    StartGame(config);
    ASSERT_TRUE(RunUntilLevelReady(1));
    engine::Scene& main = *pump.App().Scenes().GetSceneByName(config->Scenes->Main);
    auto profile = Main()->Resolve<GameProfile>();
    // Levels are indexed by their number, so level 3 sits at index 3 and at least four entries are
    // needed.
    ASSERT_GE(profile->Levels.size(), 4u);
    profile->Levels[3]->Stars.SetValue(2);
    engine::GameObject& map = main.CreateGameObject("MapTiles");
    std::vector<MapIslandView*> views;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& tile = map.CreateChild("Tile");
        // The installer is added while the context is still unbuilt. All three tiles are in place
        // before the map is injected, since a tile's number depends on its position.
        tile.AddComponent<engine::di::ObjectContext>().AddInstaller<MapIslandInstaller>();
        views.push_back(&tile.AddComponent<MapIslandView>());
    }
    Main()->InjectGameObject(map);
    engine::di::Container& third =
        map.GetTransform().Children()[2]->GetGameObject().GetComponent<engine::di::ObjectContext>()->GetContainer();
    // The number is bound as a plain int: the child at index 2 resolves 3.
    EXPECT_EQ(*third.Resolve<int>(), 3);
    EXPECT_EQ(third.Resolve<LevelProfile>(), profile->Levels[3]);
    EXPECT_EQ(views[2]->IslandNumber(), 3);
    EXPECT_EQ(views[2]->Stars(), 2);
    EXPECT_EQ(views[0]->IslandNumber(), 1);
    // The profile is on level 1, so the first tile carries the marker and the third does not.
    EXPECT_TRUE(views[0]->YouAreHere());
    EXPECT_FALSE(views[2]->YouAreHere());
    // Changed after the tiles were built, to show that the view follows the saved value instead of
    // a copy taken when it was made.
    profile->Levels[3]->Stars.SetValue(3);
    EXPECT_EQ(views[2]->Stars(), 3);
    Compare("object:MapIslandInstaller", third, Switches(*config->FeatureFlags));
}

// The standalone farmer's test scene, over the running game's contexts: the scene binds the
// joystick alone, the farmer its own steering.
TEST_F(Wiring, TheFarmerTestSceneBindsTheJoystickAndItsFarmer) {
    auto config = RealConfig();
    StartGame(config);
    ASSERT_TRUE(RunUntilLevelReady(1));
    const Switches switches(*config->FeatureFlags);
    engine::Scene& scene = pump.App().Scenes().CreateScene("FarmerScene");
    scene.CreateGameObject("Joystick").AddComponent<engine::Joystick>();
    engine::GameObject& root = scene.CreateGameObject("Root");
    // Joystick and farmer are made before the scene context, which binds what it finds in the
    // scene and builds the farmer's own context with itself as parent, as the parent check below
    // shows.
    engine::GameObject& farmer = FarmerInstaller::Build(root, {0, 0, 0});
    auto& context = scene.CreateGameObject("SceneContext").AddComponent<engine::di::SceneContext>(Platform());
    context.AddInstaller<FarmerSceneInstaller>();
    context.Build();
    Compare("scene:FarmerSceneInstaller", context.GetContainer(), switches);
    auto* farmerContext = farmer.GetComponent<engine::di::ObjectContext>();
    ASSERT_NE(farmerContext, nullptr);
    ASSERT_TRUE(farmerContext->IsBuilt());
    EXPECT_EQ(farmerContext->GetContainer().Parent(), &context.GetContainer());
    Compare("object:FarmerInstaller", farmerContext->GetContainer(), switches);
}

// The product-stack test scene, over the running game's contexts: its stack view, the harness,
// a goods spawner and its pool.
TEST_F(Wiring, TheProductTestSceneBindsItsStackViewHarnessSpawnerAndPool) {
    auto config = RealConfig();
    StartGame(config);
    ASSERT_TRUE(RunUntilLevelReady(1));
    engine::Scene& scene = pump.App().Scenes().CreateScene("ProductScene");
    // The stack view has to be in the scene before the context is built, for the same reason as
    // the joystick in the farmer's scene.
    JointsStackView::Build(scene);
    auto& context = scene.CreateGameObject("SceneContext").AddComponent<engine::di::SceneContext>(Platform());
    context.AddInstaller<ProductSceneInstaller>();
    context.Build();
    Compare("scene:ProductSceneInstaller", context.GetContainer(), Switches(*config->FeatureFlags));
}

}  // namespace
}  // namespace game
