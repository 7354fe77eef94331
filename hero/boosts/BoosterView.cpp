/*
 * Activates the models listed for the requested type and deactivates the others, skipping null
 * ones.
 */
#include "hero/boosts/BoosterView.h"

#include "engine/core/GameObject.h"

namespace game {

void BoosterView::SetModel(EBoost type) {
    for (const BosterModel& m : _models)
        if (m.Model) m.Model->SetActive(m.Type == type);
}

}  // namespace game
