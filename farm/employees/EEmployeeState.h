/*
 * Numbers the states and gives each a text name through a specialization of engine::EnumNames.
 */
#pragma once
// An employee's work cycle.

#include "engine/text/EnumNames.h"

namespace game {

enum class EEmployeeState {
    // EmployeeFSM starts here and leaves for Idle at its first StateTransitions.
    None = 0,
    Idle = 1,
    SearchTarget = 2,
    MoveToCrude = 3,
    TakeGoods = 4,
    MoveToDemander = 5,
    ReturnGoods = 6,
};

}  // namespace game

template <>
struct engine::EnumNames<game::EEmployeeState> {
    using E = game::EEmployeeState;
    // A state added to the enum needs its own row here.
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::None, "None"},
        {E::Idle, "Idle"},
        {E::SearchTarget, "SearchTarget"},
        {E::MoveToCrude, "MoveToCrude"},
        {E::TakeGoods, "TakeGoods"},
        {E::MoveToDemander, "MoveToDemander"},
        {E::ReturnGoods, "ReturnGoods"},
    };
};
