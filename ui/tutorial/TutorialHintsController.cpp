/*
 * Remembers which hints the rules wish for and recomputes from scratch which components show.
 * SetActive stores a wish and refreshes at once; SetActiveDontRefresh only stores it, so a caller
 * batching changes must finish with RefreshHints. IsActive answers for the wish, which may be true
 * while a higher group keeps the hint hidden.
 */
#include "ui/tutorial/TutorialHintsController.h"

#include "core/config/TutorialConfig.h"
#include "engine/di/Resolver.h"

#include <limits>

namespace game {

TutorialHintsController::TutorialHintsController(engine::di::Resolver& resolver)
    : _hints(resolver.ResolveAll<ITutorialHint>()) {
    // Without a config the priorities stay empty, and a refresh then touches no component.
    if (auto config = resolver.TryResolve<TutorialConfig>()) _priorities = config->Priorities;
}

TutorialHintsController::TutorialHintsController(Priorities priorities,
                                                 std::vector<std::shared_ptr<ITutorialHint>> hints)
    : _priorities(std::move(priorities)), _hints(std::move(hints)) {}

bool TutorialHintsController::IsActive(ETutorialHint hint) const {
    auto it = _wishes.find(hint);
    return it != _wishes.end() && it->second;
}

void TutorialHintsController::SetActive(ETutorialHint hint, bool on) {
    SetActiveDontRefresh(hint, on);
    RefreshHints();
}

// The first group holding a wished hint wins; a hint listed twice is decided by its last listing.
void TutorialHintsController::RefreshHints() {
    int currentPriority = std::numeric_limits<int>::max();
    for (std::size_t g = 0; g < _priorities.size(); ++g) {
        const int group = static_cast<int>(g);
        for (ETutorialHint hint : _priorities[g]) {
            bool show = false;
            // Groups run upward from 0: a wish in group 1 sets currentPriority to 1, its
            // neighbours still pass 1 <= 1, and group 2 fails.
            if (IsActive(hint) && group <= currentPriority) {
                show = true;
                currentPriority = group;
            }
            for (const auto& component : _hints)
                if (component && component->Type() == hint) component->SetActive(show);
        }
    }
}

}  // namespace game
