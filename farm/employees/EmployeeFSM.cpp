/*
 * Runs the work cycle by telling the mover where to go and the demand when to take or return
 * goods. StateTransitions holds most of the state changes and StateTick does the work of the
 * current state. They talk through _foundedTargetPosition: StateTick fills it when a job is found
 * or a take ends, StateTransitions reads it as the signal to go on, and MovementTick hands it to
 * the mover and clears it.
 */
#include "farm/employees/EmployeeFSM.h"

#include "core/config/FarmConfig.h"
#include "core/utils/GameTime.h"
#include "engine/anim/Animator.h"
#include "engine/di/Resolver.h"
#include "farm/employees/IEmployeeDemand.h"
#include "farm/employees/IEmployeeMover.h"
#include "hero/avatars/IFarmerBackpack.h"

namespace game {

EmployeeFSM::EmployeeFSM(engine::di::Resolver& r)
    : EmployeeFSM(Collaborators{r.Resolve<IEmployeeMover>(), r.Resolve<engine::Animator>().get(),
                                r.Resolve<IEmployeeDemand>(), r.Resolve<IFarmerBackpack>(), r.Resolve<FarmConfig>(),
                                nullptr}) {}

EmployeeFSM::EmployeeFSM(Collaborators services) : SimpleFsmBase(EEmployeeState::None), _s(std::move(services)) {
    // A caller may supply its own clock; without one the game's frame time is used.
    if (!_s.deltaTime) _s.deltaTime = GameTime::DeltaTime;
    using S = EEmployeeState;
    AddOnEnterAction(S::Idle, [this] { Play("Idle"); });
    // Each entry waits a full delay before the first search.
    AddOnEnterAction(S::SearchTarget, [this] { _searchTimer = _s.farmConfig->SearchDemandDelay; });
    AddOnEnterAction(S::MoveToCrude, [this] { Play("Run"); });
    AddOnEnterAction(S::TakeGoods, [this] { Play("Idle"); });
    AddOnEnterAction(S::MoveToDemander, [this] { Play("Push"); });
    AddOnEnterAction(S::ReturnGoods, [this] { Play("Idle"); });
}

void EmployeeFSM::Play(const char* state) {
    if (_s.animator && _s.animator->HasState(state)) _s.animator->Play(state);
}

// Height is ignored, and being near is not enough: the agent must also have stopped wanting to
// move. With dx 0.3 and dz 0.4 the sum is 0.25, which is reached if SqrStopDistance is 0.36.
bool EmployeeFSM::Reached(glm::vec3 point) const {
    const glm::vec3 at = _s.mover->Position();
    const float dx = at.x - point.x, dz = at.z - point.z;
    return _s.mover->IsDesiredStopped() && dx * dx + dz * dz < _s.mover->SqrStopDistance();
}

void EmployeeFSM::StateTransitions() {
    using S = EEmployeeState;
    switch (State()) {
        case S::None:
            Transition(S::Idle);
            break;
        case S::Idle:
            Transition(S::SearchTarget);
            break;
        case S::SearchTarget:
            if (_foundedTargetPosition) Transition(S::MoveToCrude);
            break;
        case S::MoveToCrude:
            if (Reached(_s.demand->CrudePosition())) {
                _s.mover->ResetVelocity();
                Transition(S::TakeGoods);
            }
            break;
        case S::TakeGoods:
            // Set by StateTick once the take has ended; until then the employee stays at the
            // source.
            if (_foundedTargetPosition) {
                if (_s.backpack->Count() > 0) {
                    Transition(S::MoveToDemander);
                } else {
                    // Nothing was taken, so the job is dropped. A position left here would send
                    // the next SearchTarget straight to MoveToCrude without a job.
                    _foundedTargetPosition.reset();
                    _s.demand->ReleaseClaim();
                    Transition(S::Idle);
                }
            }
            break;
        case S::MoveToDemander:
            if (Reached(_s.demand->DemanderPosition())) {
                _s.mover->ResetVelocity();
                Transition(S::ReturnGoods);
            }
            break;
        case S::ReturnGoods:
            // StateTick leaves this state itself, once the backpack is empty.
            break;
    }
}

void EmployeeFSM::MovementTick() {
    // The destination is sent once, when the agent stands still; clearing it keeps later ticks
    // from sending it again.
    if (_s.mover->IsStopped() && _foundedTargetPosition) {
        _s.mover->MoveTo(*_foundedTargetPosition);
        _foundedTargetPosition.reset();
    }
    if (_s.animator) _s.animator->SetFloat("Speed", _s.mover->Speed());
}

void EmployeeFSM::StateTick() {
    using S = EEmployeeState;
    switch (State()) {
        case S::SearchTarget: {
            // With 0.5 left and ticks of 0.2 the timer goes 0.3, 0.1, -0.1, and the fourth tick
            // searches.
            if (_searchTimer > 0.0f) {
                _searchTimer -= _s.deltaTime();
                break;
            }
            // Rearmed before the search, so a failed one waits the full delay too.
            _searchTimer = _s.farmConfig->SearchDemandDelay;
            EGoods goods = EGoods::None;
            // SearchTarget must come first: it sets the target that CanExecuteDemand claims.
            if (_s.demand->SearchTarget(goods) && _s.demand->CanExecuteDemand(goods))
                _foundedTargetPosition = _s.demand->CrudePosition();
            break;
        }
        case S::MoveToCrude:
        case S::MoveToDemander:
            MovementTick();
            break;
        case S::TakeGoods: {
            int remaining = 0;
            _s.demand->TryGetDemandProduct(remaining);
            // Checked whatever the call returned, since a full backpack ends the take with a false
            // result.
            if (_s.demand->TakeEnded()) _foundedTargetPosition = _s.demand->DemanderPosition();
            break;
        }
        case S::ReturnGoods: {
            int remaining = 0;
            _s.demand->TryReturnDemandCrude(remaining);
            if (_s.backpack->Count() == 0) {
                // Needed when the backpack was empty to begin with, as TryReturnDemandCrude then
                // returns before it releases.
                _s.demand->ReleaseClaim();
                Transition(S::Idle);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace game
