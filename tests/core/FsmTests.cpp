/*
 * Drives a small door state machine to check when its base class runs exit actions, enter actions,
 * transition checks and tick work. The hooks append to one log, and the action and tick lines name
 * the state current at that moment, so comparing the log proves both the order and the state seen.
 * Tests call Transition directly, or set wantOpen and let Tick reach it through StateTransitions.
 * Each test makes its own machine, so nothing carries over.
 */
#include "core/utils/SimpleFsmBase.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

enum class EDoor { None = 0, Closed = 1, Open = 2, Locked = 3 };

}  // namespace

// A specialisation has to stand in a namespace that encloses the template's own, so the unnamed
// namespace is closed before it and reopened after it.
template <>
struct engine::EnumNames<EDoor> {
    static constexpr engine::EnumEntry<EDoor> Entries[] = {
        {EDoor::None, "None"}, {EDoor::Closed, "Closed"}, {EDoor::Open, "Open"}, {EDoor::Locked, "Locked"}};
};

namespace {

// Records what its actions saw; opens when asked, in StateTransitions.
class DoorFsm : public game::SimpleFsmBase<EDoor> {
public:
    explicit DoorFsm(EDoor start = EDoor::None) : SimpleFsmBase(start) {
        // These two registrations are the only actions, so leaving Open or entering Closed logs
        // nothing, and a further enter action for Open is refused.
        AddOnExitAction(EDoor::Closed, [this] { log.push_back("exit Closed seen in " + Name()); });
        AddOnEnterAction(EDoor::Open, [this] { log.push_back("enter Open seen in " + Name()); });
    }

    using SimpleFsmBase::AddOnEnterAction;
    using SimpleFsmBase::Transition;

    bool wantOpen = false;
    std::vector<std::string> log;

protected:
    void StateTransitions() override {
        log.push_back("transitions");
        // The state check is needed because a transition to the current state throws, which a
        // second tick with wantOpen still set would otherwise cause.
        if (wantOpen && State() != EDoor::Open) Transition(EDoor::Open);
    }
    void StateTick() override { log.push_back("tick in " + Name()); }

private:
    // Reads the state when the action runs, not when it was registered.
    std::string Name() const { return std::string(engine::EnumNameOrEmpty(State())); }
};

}  // namespace

TEST(Fsm, StartsInItsDefaultWithoutRunningActions) {
    DoorFsm plain;
    EXPECT_EQ(plain.State(), EDoor::None);
    EXPECT_EQ(plain.DefaultState(), EDoor::None);
    DoorFsm closed(EDoor::Closed);
    EXPECT_EQ(closed.State(), EDoor::Closed);
    EXPECT_TRUE(closed.log.empty());
}

TEST(Fsm, ExitSeesTheOldStateEnterTheNew) {
    DoorFsm door(EDoor::Closed);
    door.Transition(EDoor::Open);
    EXPECT_EQ(door.State(), EDoor::Open);
    EXPECT_EQ(door.log, (std::vector<std::string>{"exit Closed seen in Closed", "enter Open seen in Open"}));
}

TEST(Fsm, TransitionToTheCurrentStateThrowsAndRunsNothing) {
    DoorFsm door(EDoor::Open);
    try {
        door.Transition(EDoor::Open);
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        // The state name in the message comes from the EnumNames entries above.
        EXPECT_STREQ(e.what(), "FSM is already in state: Open");
    }
    EXPECT_TRUE(door.log.empty());
    EXPECT_EQ(door.State(), EDoor::Open);
}

TEST(Fsm, StatesWithoutActionsAreEnteredAndLeftSilently) {
    DoorFsm door(EDoor::Open);
    door.Transition(EDoor::Locked);
    door.Transition(EDoor::None);
    EXPECT_TRUE(door.log.empty());
    EXPECT_EQ(door.State(), EDoor::None);
}

TEST(Fsm, TickEvaluatesTransitionsBeforeTheStatesWork) {
    DoorFsm door(EDoor::Closed);
    door.wantOpen = true;
    door.Tick();
    EXPECT_EQ(door.log, (std::vector<std::string>{"transitions", "exit Closed seen in Closed",
                                                  "enter Open seen in Open", "tick in Open"}));
}

TEST(Fsm, SecondActionForAStateIsRefused) {
    DoorFsm door;
    EXPECT_THROW(door.AddOnEnterAction(EDoor::Open, [] {}), std::invalid_argument);
    door.Transition(EDoor::Open);  // the first action is still the one that runs
    EXPECT_EQ(door.log, (std::vector<std::string>{"enter Open seen in Open"}));
}
