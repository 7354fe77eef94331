#pragma once
// Base of the game's small state machines over an enumeration of states (employees, animals).
// It holds the current state and at most one enter and one exit action per state; a derived
// class decides transitions in StateTransitions() and does per-state work in StateTick(), and
// Tick() runs the two in that order once per frame.

#include "engine/text/EnumNames.h"

#include <fmt/format.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace game {

template <typename T>
class SimpleFsmBase {
    static_assert(std::is_enum_v<T>, "states are the values of an enumeration");

public:
    using Action = std::function<void()>;

    virtual ~SimpleFsmBase() = default;

    T State() const { return _state; }
    // The state at construction. A C++ base cannot ask its derived class during construction,
    // so derived classes pass their default to the constructor instead of overriding it late.
    virtual T DefaultState() const { return _defaultState; }

    virtual void Tick() {
        StateTransitions();
        StateTick();
    }

protected:
    // Starts in `defaultState` (the enumeration's value 0 unless given); no enter action runs.
    explicit SimpleFsmBase(T defaultState = static_cast<T>(0)) : _defaultState(defaultState), _state(defaultState) {}

    // At most one action per state; a second registration throws and adds nothing.
    void AddOnEnterAction(T state, Action action) { Add(_onEnterActions, state, std::move(action)); }
    void AddOnExitAction(T state, Action action) { Add(_onExitActions, state, std::move(action)); }

    virtual void StateTransitions() {}
    virtual void StateTick() {}

    // Runs the old state's exit action (State still old), switches, then the new state's enter
    // action (State already new). Transition to the current state is a programming error.
    virtual void Transition(T state) {
        if (_state == state) throw std::logic_error(fmt::format("FSM is already in state: {}", StateName(_state)));
        if (auto it = _onExitActions.find(_state); it != _onExitActions.end() && it->second) it->second();
        _state = state;
        if (auto it = _onEnterActions.find(_state); it != _onEnterActions.end() && it->second) it->second();
    }

private:
    static std::string StateName(T state) {
        if constexpr (engine::NamedEnum<T>)
            return engine::EnumName(state);
        else
            return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<T>>(state)));
    }

    static void Add(std::map<T, Action>& actions, T state, Action action) {
        if (!actions.emplace(state, std::move(action)).second)
            throw std::invalid_argument(fmt::format("An action for state {} has already been added", StateName(state)));
    }

    T _defaultState;
    T _state;
    std::map<T, Action> _onEnterActions;
    std::map<T, Action> _onExitActions;
};

}  // namespace game
