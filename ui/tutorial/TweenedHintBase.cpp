/*
 * Stores the flag before switching the object, so a loop started by enabling already finds it set.
 */
#include "ui/tutorial/TweenedHintBase.h"

#include "engine/core/GameObject.h"

namespace game {

void TweenedHintBase::SetActive(bool on) {
    TutorialHintBase::SetActive(on);
    GetGameObject().SetActive(on);
}

}  // namespace game
