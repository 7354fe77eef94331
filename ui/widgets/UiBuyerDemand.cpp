/*
 * Switches the whole game object, not just this component.
 */
#include "ui/widgets/UiBuyerDemand.h"

#include "engine/core/GameObject.h"

namespace game {

void UiBuyerDemand::SetActive(bool state) {
    GetGameObject().SetActive(state);
}

}  // namespace game
