// The developer key bindings and the cheats they trigger: the "Dev Cheats" map as defined, silent
// while disabled (as in the game), and each cheat's effect once a test enables the map.

#include "core/config/EAvatar.h"
#include "core/config/EBoost.h"
#include "core/controller/IGameController.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "engine/input/InputActions.h"
#include "engine/input/KeyNames.h"
#include "engine/input/KeyboardState.h"
#include "engine/text/EnumNames.h"
#include "farm/goods/Goods.h"
#include "farm/hayloft/IHayloftFacade.h"
#include "game/devtools/Controls.h"
#include "game/devtools/DevCheats.h"
#include "game/devtools/Extensions.h"
#include "game/devtools/IDevHudController.h"
#include "game/devtools/IRecordUtils.h"
#include "game/devtools/InputManager.h"
#include "hero/facade/IHeroTrunk.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/FakeBoostsManager.h"
#include "tests/support/fakes/FakeProfileManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

using Log = std::vector<std::string>;

// Stands in for the level and writes the calls a cheat makes into a log shared with the other
// recorders in this file. Because they all append to the same list, a test can compare both the
// effects and their order across collaborators.
struct LevelLog final : IGcLevel {
    explicit LevelLog(Log& l) : log(l) {}
    engine::rx::Observable<int> OnTravel() const override { return {}; }
    engine::rx::Observable<engine::rx::Unit> OnLoadingComplete() const override { return {}; }
    void SetProgress(float) override {}
    void TryGoToIslandDelta(int delta) override { log.push_back("island " + std::to_string(delta)); }
    // std::to_string prints a float with six decimals, so a step of 0.05 is logged as "progress
    // 0.050000", the text the case table expects.
    void IncreaseProgress(float addon) override { log.push_back("progress " + std::to_string(addon)); }
    Log& log;
};

struct WalletLog final : IGameController {
    explicit WalletLog(Log& l) : log(l) {}
    bool IsBuildingLocked(EBuilding) const override { return false; }
    bool IsBuildingLocked(EBuilding, int&) const override { return false; }
    // The save flag is part of the logged text, so a cheat that added currency without saving it
    // would fail the comparison.
    void AddSoftCcy(int addon, bool dontSave) override {
        log.push_back("soft " + std::to_string(addon) + (dontSave ? " unsaved" : " saved"));
    }
    void AddHardCcy(int addon) override { log.push_back("hard " + std::to_string(addon)); }
    bool TrySpendHardCcy(int) override { return false; }
    bool TrySpendHardCcy(int, bool) override { return false; }
    bool TrySpendSoftCcy(int) override { return false; }
    void PurchaseSkin(ESkin) override {}
    void BorrowSkin(ESkin) override {}
    void ReturnSkin() override {}
    void SetUsedSkin(ESkin) override {}
    Log& log;
};

// Records the hay added to the trunk. The interface returns its properties by reference, so
// resource and struggle are kept as members to give those references something that outlives the
// call.
struct TrunkLog final : IHeroTrunk {
    explicit TrunkLog(Log& l) : log(l) {}
    const engine::rx::ReadOnlyReactiveProperty<int>& Resource() const override { return resource; }
    glm::vec3 HayUnloadPos() const override { return {}; }
    engine::rx::Observable<engine::rx::Unit> OnUnloadHay() const override { return {}; }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsStruggle() const override { return struggle; }
    // A forced call gets a suffix. The hay cheats are expected to log "hays 10 forced" and "hays
    // 100 forced", so dropping the force argument would be noticed.
    void AddHays(int count, bool force) override {
        log.push_back("hays " + std::to_string(count) + (force ? " forced" : ""));
    }
    Hay* UnloadHay(EGrass&) override { return nullptr; }
    void SetInfiniteTrunkState(bool) override {}
    glm::vec3 MoneyBillboardsSpawnPos() const override { return {}; }
    glm::vec3 MoneyBillboardsSpawnOffset() const override { return {}; }
    engine::rx::ReactiveProperty<int> resource;
    engine::rx::ReactiveProperty<bool> struggle;
    Log& log;
};

struct HayloftLog final : IHayloftFacade {
    explicit HayloftLog(Log& l) : log(l) {}
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsFull() const override { return full; }
    bool LoadVisual(Goods&, std::function<void()>) override { return false; }
    void Load(int delta) override { log.push_back("hayloft " + std::to_string(delta)); }
    engine::rx::ReactiveProperty<bool> full;
    Log& log;
};

// Overrides just the two calls the boost cheats make and inherits the rest from the shared fake.
// The " quiet" suffix appears when effects are suppressed; the expected texts lack it, so the
// cheats have to apply boosts with their effects.
struct BoostsLog final : testing::FakeBoostsManager {
    explicit BoostsLog(Log& l) : log(l) {}
    void ApplyBoost(EBoost type, bool withoutFx) override {
        log.push_back("apply " + engine::EnumName(type) + (withoutFx ? " quiet" : ""));
    }
    void CanselBoost(EBoost type) override { log.push_back("cancel " + engine::EnumName(type)); }
    Log& log;
};

struct RecordLog final : IRecordUtils {
    explicit RecordLog(Log& l) : log(l) {}
    void ToggleAutoUpgrades() override { log.push_back("auto upgrades"); }
    void UpgradeSawCount() override { log.push_back("saw count"); }
    Log& log;
};

struct DevHudLog final : IDevHudController {
    explicit DevHudLog(Log& l) : log(l) {}
    void SetActive(bool state) override { log.push_back(state ? "dev hud on" : "dev hud off"); }
    Log& log;
};

// Runs the whole path from a key to a cheat: the keyboard state feeds the input manager, whose
// action map calls DevCheats, which calls the recorders or changes the profile. The map starts
// disabled, so a test that wants an effect has to enable it first.
class DevKeys : public ::testing::Test {
protected:
    void SetUp() override {
        input->Initialize();
        // A known starting avatar, needed because the toggle depends on the current one.
        profiles->profile->AcitveAvatar.SetValue(EAvatar::Mower);
        DevCheats::Collaborators c;
        c.input = input;
        c.level = std::make_shared<LevelLog>(log);
        c.controller = std::make_shared<WalletLog>(log);
        c.profiles = profiles;
        c.hero = std::make_shared<TrunkLog>(log);
        c.hayloft = std::make_shared<HayloftLog>(log);
        c.boosts = std::make_shared<BoostsLog>(log);
        c.record = std::make_shared<RecordLog>(log);
        c.devHud = std::make_shared<DevHudLog>(log);
        cheats = std::make_unique<DevCheats>(std::move(c));
        cheats->Initialize();
    }
    void TearDown() override {
        // The cheats let go of their subscriptions before the input manager that owns the actions
        // is disposed, the reverse of the set-up order.
        cheats->Dispose();
        input->Dispose();
    }

    // One frame with the key going down, one with it let go.
    void Press(const std::string& key) {
        // BeginFrame comes before the key change, so the change counts as happening in the frame
        // that the following Tick reads.
        keyboard.BeginFrame();
        keyboard.SetKey(engine::KeyNames::Parse(key), true);
        input->Tick();
        keyboard.BeginFrame();
        // Without the release the key would stay held, and a second Press of the same key would
        // not count as a new press.
        keyboard.SetKey(engine::KeyNames::Parse(key), false);
        input->Tick();
    }

    engine::KeyboardState keyboard;
    // Holds a plain pointer to keyboard, which is therefore declared first: it is constructed
    // earlier and destroyed later than this member.
    std::shared_ptr<InputManager> input = std::make_shared<InputManager>(&keyboard);
    std::shared_ptr<testing::FakeProfileManager> profiles = std::make_shared<testing::FakeProfileManager>();
    std::unique_ptr<DevCheats> cheats;
    Log log;
};

struct CheatCase {
    const char* action;
    const char* key;  // as the keyboard names it
    // The complete log expected after one press, in call order. It is empty for a cheat whose
    // effect shows in the profile and not in a recorder.
    Log effect;
};

// Action names such as "Add 10 hays" contain spaces, which gtest does not accept in the name of a
// parameterised test, so they are converted first.
std::string CheatCaseName(const ::testing::TestParamInfo<CheatCase>& info) {
    return engine::testing::CaseName(info.param.action);
}

// Serves two purposes: it supplies the parameters for the key tests, and the definition test
// compares it index by index with the actions. The entries must therefore stay in the definition's
// action order, and a new action needs an entry here. The order inside an effect matters too, as
// with the four cancels of DisableBoosts.
const std::vector<CheatCase>& CheatCases() {
    static const std::vector<CheatCase> cases = {
        {"Next Island", "N", {"island 1"}},
        {"Prev Island", "P", {"island -1"}},
        {"Add Soft CCY", "S", {"soft 100000 saved"}},
        {"AddHahdCCY", "D", {"hard 100"}},
        {"Add 10 hays", "H", {"hays 10 forced"}},
        {"Add 100 hays", "J", {"hays 100 forced"}},
        {"IncreaseLevelProgress", "1", {"progress 0.050000"}},
        {"GatherAreaBoost", "3", {"apply GatherArea"}},
        {"EndlessTrunkBoost", "4", {"apply EndlessTrunk"}},
        {"MaxDamageBoost", "5", {"apply MaxDamage"}},
        {"BladeSizeBoost", "6", {"apply BladeSize"}},
        {"DisableBoosts", "0", {"cancel MaxDamage", "cancel GatherArea", "cancel EndlessTrunk", "cancel BladeSize"}},
        {"ToggleAutoUpgrade", "Q", {"auto upgrades"}},
        {"UpgradeSawCount", "U", {"saw count"}},
        {"ToggleAvatar", "C", {}},
        {"Add 10 Hays To Hayloft", "R", {"hayloft 10"}},
        {"DevPanel", "`", {"dev hud on"}},
    };
    return cases;
}

class DevKeyCheat : public DevKeys, public ::testing::WithParamInterface<CheatCase> {};

TEST_P(DevKeyCheat, DoesNothingWhileTheMapIsDisabledAndItsCheatOnceEnabled) {
    const CheatCase& c = GetParam();
    // The premise of the first half: if the map were already enabled, the silent press below would
    // prove nothing, so the test stops here.
    ASSERT_FALSE(input->DevCheats().enabled());
    Press(c.key);
    EXPECT_TRUE(log.empty()) << "a disabled map triggers nothing";
    // The avatar toggle leaves no trace in the log, so the profile is checked separately to show
    // that it stayed silent too.
    EXPECT_EQ(profiles->profile->AcitveAvatar.Value(), EAvatar::Mower);

    input->DevCheats().Enable();
    Press(c.key);
    // The log was empty up to here, so this compares the effect of the second press alone. An
    // extra call, or one repeated on release, would fail it.
    EXPECT_EQ(log, c.effect);
    // Converted to std::string because comparing two const char pointers would compare addresses.
    // From Mower the toggle leads to Driver and saves the profile once.
    if (std::string(c.action) == "ToggleAvatar") {
        EXPECT_EQ(profiles->profile->AcitveAvatar.Value(), EAvatar::Driver);
        EXPECT_EQ(profiles->saves.size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryAction, DevKeyCheat, ::testing::ValuesIn(CheatCases()), CheatCaseName);

TEST_F(DevKeys, ToggleAvatarTurnsAnyOtherAvatarBackIntoTheMower) {
    input->DevCheats().Enable();
    Press("C");
    EXPECT_EQ(profiles->profile->AcitveAvatar.Value(), EAvatar::Driver);
    Press("C");
    EXPECT_EQ(profiles->profile->AcitveAvatar.Value(), EAvatar::Mower);
    // Farmer is neither end of the toggle. It goes to Mower, so the rule is "Mower becomes Driver,
    // anything else becomes Mower". Three presses give three saves; setting the value directly
    // here adds none.
    profiles->profile->AcitveAvatar.SetValue(EAvatar::Farmer);
    Press("C");
    EXPECT_EQ(profiles->profile->AcitveAvatar.Value(), EAvatar::Mower);
    EXPECT_EQ(profiles->saves.size(), 3u);
}

TEST_F(DevKeys, AHeldKeyPerformsOnceAndAKeyHeldBeforeEnablingDoesNot) {
    // The key goes down while the map is still disabled and stays down across Enable(). Enabling
    // must not mistake a key that is already held for a new press.
    keyboard.SetKey(SDL_SCANCODE_N, true);
    input->Tick();
    input->DevCheats().Enable();
    keyboard.BeginFrame();
    input->Tick();
    EXPECT_TRUE(log.empty());
    keyboard.SetKey(SDL_SCANCODE_N, false);
    input->Tick();
    keyboard.BeginFrame();
    keyboard.SetKey(SDL_SCANCODE_N, true);
    // Five frames with the key held after a real release. The first Tick sees the press;
    // BeginFrame then ends that frame, so the other four see a held key and the log keeps one
    // entry.
    for (int i = 0; i < 5; ++i) {
        input->Tick();
        keyboard.BeginFrame();
    }
    EXPECT_EQ(log, (Log{"island 1"}));
}

TEST_F(DevKeys, DisposedCheatsHearNoMore) {
    input->DevCheats().Enable();
    // TearDown disposes the cheats again, so Dispose has to tolerate a second call.
    cheats->Dispose();
    Press("N");
    EXPECT_TRUE(log.empty());
}

// The definition: one map of 17 buttons, one key each, bound in the definition's own order.
TEST(DevControls, TheDefinitionHoldsTheDevCheatsMapOfSeventeenButtons) {
    Controls controls;
    ASSERT_NE(controls.asset(), nullptr);
    EXPECT_EQ(controls.asset()->name(), "Controls");
    EXPECT_TRUE(controls.controlSchemes().empty());
    ASSERT_EQ(controls.asset()->actionMaps().size(), 1u);
    DevCheatsActions view = controls.DevCheats();
    EXPECT_EQ(view.Get()->name(), "Dev Cheats");
    EXPECT_FALSE(view.enabled());
    const auto actions = controls.Actions();
    // An assertion that stops the test, because the loop below indexes CheatCases() by the
    // position of the action.
    ASSERT_EQ(actions.size(), CheatCases().size());
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(actions[i]->name());
        EXPECT_EQ(actions[i]->name(), CheatCases()[i].action);
        EXPECT_EQ(actions[i]->type(), "Button");
        EXPECT_EQ(actions[i]->expectedControlType(), "Button");
        EXPECT_TRUE(actions[i]->processors().empty());
        EXPECT_TRUE(actions[i]->interactions().empty());
        EXPECT_FALSE(actions[i]->initialStateCheck());
        // Checked before keys()[0] is read; an action without a key would otherwise be indexed out
        // of range.
        ASSERT_EQ(actions[i]->keys().size(), 1u);
        EXPECT_EQ(actions[i]->keys()[0], engine::KeyNames::Parse(CheatCases()[i].key));
        EXPECT_TRUE(controls.Contains(actions[i]));
        EXPECT_EQ(controls.FindAction(actions[i]->id()), actions[i]);
        ids.push_back(actions[i]->id());
    }
    // std::unique finds equal neighbours only, so the ids are sorted first. It returns the end of
    // the list when there was no duplicate to remove.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end()) << "every action has its own id";
    EXPECT_EQ(view.NextIsland()->name(), "Next Island");
    EXPECT_EQ(view.Add10HaysToHayloft()->name(), "Add 10 Hays To Hayloft");
    EXPECT_EQ(view.DevPanel()->name(), "DevPanel");

    std::vector<std::string> paths;
    for (const auto& binding : controls.bindings()) paths.push_back(binding.path);
    // The bindings have an order of their own, different from that of the actions: key 1 is third
    // here, while its action is seventh in the case table. The paths are compared in this order
    // because FindBinding returns an index into it.
    const std::vector<std::string> expected = {
        "<Keyboard>/n", "<Keyboard>/p", "<Keyboard>/1", "<Keyboard>/s", "<Keyboard>/h",        "<Keyboard>/j",
        "<Keyboard>/3", "<Keyboard>/4", "<Keyboard>/5", "<Keyboard>/6", "<Keyboard>/0",        "<Keyboard>/d",
        "<Keyboard>/q", "<Keyboard>/u", "<Keyboard>/c", "<Keyboard>/r", "<Keyboard>/backquote"};
    EXPECT_EQ(paths, expected);
    engine::InputAction* found = nullptr;
    engine::InputBinding mask;
    mask.path = "<Keyboard>/d";
    // The path for D is the twelfth binding, so the zero-based index is 11. The action it belongs
    // to comes back through the second argument.
    EXPECT_EQ(controls.FindBinding(mask, found), 11);
    EXPECT_EQ(found, view.AddHahdCCY());
    // The second argument turns an unknown name into an exception; without it the lookup returns
    // null.
    EXPECT_THROW(controls.FindAction("Fly", true), std::invalid_argument);
    EXPECT_EQ(controls.FindAction("Fly"), nullptr);
}

// Notes each callback as the action's name followed by its phase, so a test can check which action
// called, in what phase and in what order.
struct Counting final : IDevCheatsActions {
// Generates one override per action. The # operator turns the name into text, so
// MOWLAND_CALLBACK(DevPanel) defines OnDevPanel and logs entries such as "DevPanel started". Since
// the methods are marked override, a name that does not match the interface fails to compile.
#define MOWLAND_CALLBACK(name)                                    \
    void On##name(const engine::InputActionContext& c) override { \
        calls.push_back(#name + Phase(c));                        \
    }
    MOWLAND_CALLBACK(NextIsland)
    MOWLAND_CALLBACK(PrevIsland)
    MOWLAND_CALLBACK(AddSoftCCY)
    MOWLAND_CALLBACK(AddHahdCCY)
    MOWLAND_CALLBACK(Add10hays)
    MOWLAND_CALLBACK(Add100hays)
    MOWLAND_CALLBACK(IncreaseLevelProgress)
    MOWLAND_CALLBACK(GatherAreaBoost)
    MOWLAND_CALLBACK(EndlessTrunkBoost)
    MOWLAND_CALLBACK(MaxDamageBoost)
    MOWLAND_CALLBACK(BladeSizeBoost)
    MOWLAND_CALLBACK(DisableBoosts)
    MOWLAND_CALLBACK(ToggleAutoUpgrade)
    MOWLAND_CALLBACK(UpgradeSawCount)
    MOWLAND_CALLBACK(ToggleAvatar)
    MOWLAND_CALLBACK(Add10HaysToHayloft)
    MOWLAND_CALLBACK(DevPanel)
#undef MOWLAND_CALLBACK
    static std::string Phase(const engine::InputActionContext& c) {
        switch (c.phase) {
            case engine::InputActionPhase::Started:
                return " started";
            case engine::InputActionPhase::Performed:
                return " performed";
            case engine::InputActionPhase::Canceled:
                return " canceled";
            // A phase outside the three expected ones is still logged, so it shows up as a
            // mismatch instead of vanishing.
            default:
                return " ?";
        }
    }
    std::vector<std::string> calls;
};

// Drives the generated controls directly from a keyboard state, without the input manager or the
// cheats, to test how callbacks are registered and removed.
class DevCallbacks : public ::testing::Test {
protected:
    // One press and release over two frames. For an enabled action it gives three callbacks:
    // started and performed when the key goes down, canceled when it is let go.
    void Tap(SDL_Scancode key) {
        keyboard.BeginFrame();
        keyboard.SetKey(key, true);
        controls.Update(keyboard);
        keyboard.BeginFrame();
        keyboard.SetKey(key, false);
        controls.Update(keyboard);
    }
    engine::KeyboardState keyboard;
    Controls controls;
    // Initialised from controls, so it has to stay declared after it.
    DevCheatsActions view = controls.DevCheats();
};

TEST_F(DevCallbacks, EachCallbackHearsStartedPerformedAndCanceledOfItsAction) {
    Counting counting;
    view.AddCallbacks(&counting);
    view.Enable();
    Tap(SDL_SCANCODE_GRAVE);
    EXPECT_EQ(counting.calls,
              (std::vector<std::string>{"DevPanel started", "DevPanel performed", "DevPanel canceled"}));
}

TEST_F(DevCallbacks, RegisteringTheSameObjectTwiceRegistersItOnce) {
    Counting counting;
    view.AddCallbacks(&counting);
    view.AddCallbacks(&counting);
    // Registering null must be harmless and add nothing.
    view.AddCallbacks(nullptr);
    view.Enable();
    Tap(SDL_SCANCODE_U);
    // One tap gives three calls. A double registration would have given six.
    EXPECT_EQ(counting.calls.size(), 3u);
    view.RemoveCallbacks(&counting);
    Tap(SDL_SCANCODE_U);
    EXPECT_EQ(counting.calls.size(), 3u);
    // One removal is enough although the object was added twice, and the subscription itself is
    // gone, not merely muted.
    EXPECT_EQ(view.UpgradeSawCount()->performed.Count(), 0u);
}

TEST_F(DevCallbacks, SetCallbacksReplacesEveryRegisteredObjectAndNoneLeavesNone) {
    Counting first, second;
    view.AddCallbacks(&first);
    view.SetCallbacks(&second);
    view.Enable();
    Tap(SDL_SCANCODE_N);
    EXPECT_TRUE(first.calls.empty());
    EXPECT_EQ(second.calls.size(), 3u);
    view.SetCallbacks(nullptr);
    // The subscriber counts of all three events are checked on every action, since a leftover
    // subscription on an action that nobody presses would not show in the recorded calls.
    for (engine::InputAction* action : controls.Actions()) {
        EXPECT_EQ(action->started.Count(), 0u) << action->name();
        EXPECT_EQ(action->performed.Count(), 0u) << action->name();
        EXPECT_EQ(action->canceled.Count(), 0u) << action->name();
    }
}

TEST_F(DevCallbacks, DisablingWhileHeldCancelsTheAction) {
    Counting counting;
    view.AddCallbacks(&counting);
    view.Enable();
    keyboard.SetKey(SDL_SCANCODE_S, true);
    controls.Update(keyboard);
    view.Disable();
    // Disabling delivers the cancel at once, without waiting for the key to be released or for
    // another update.
    EXPECT_EQ(counting.calls.back(), "AddSoftCCY canceled");
    keyboard.BeginFrame();
    controls.Update(keyboard);
    // Started, performed and canceled make three. The update after disabling, with the key still
    // held, must not add a fourth.
    EXPECT_EQ(counting.calls.size(), 3u);
}

// At quit the project's key bindings go before a scene's cheats let go of them.
TEST(DevActionLifetime, ASubscriptionOutlivingItsActionLetsGoWithoutTouchingIt) {
    // Held by pointer so that the actions can be destroyed while the subscription is still alive.
    auto controls = std::make_unique<Controls>();
    engine::rx::Disposable subscription =
        Extensions::PerformedAsObservable(controls->DevCheats().NextIsland()).Subscribe([](const auto&) {});
    // Confirms that the subscription really is attached; otherwise disposing it later would test
    // nothing.
    EXPECT_EQ(controls->DevCheats().NextIsland()->performed.Count(), 1u);
    controls.reset();
    // The action is gone by now, so letting go must not reach into it. There is no value left to
    // check: the test passes by getting through this call.
    subscription.Dispose();
}

}  // namespace
}  // namespace game
