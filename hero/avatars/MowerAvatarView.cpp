/*
 * Passes the gathering settings on to the hay trigger; a body without one reports radius 0 and no
 * forced collecting, and setting either value on it does nothing.
 */
#include "hero/avatars/MowerAvatarView.h"

#include "hero/control/HeroHayTrigger.h"

namespace game {

bool MowerAvatarView::ForceCollectState() const {
    return _heroHayTrigger && _heroHayTrigger->ForceCollectState();
}
float MowerAvatarView::HayTriggerRadius() const {
    return _heroHayTrigger ? _heroHayTrigger->TriggerRadius() : 0.0f;
}
void MowerAvatarView::SetHayTriggerRadius(float value) {
    if (_heroHayTrigger) _heroHayTrigger->SetTriggerRadius(value);
}
void MowerAvatarView::SetForceCollectState(bool state) {
    if (_heroHayTrigger) _heroHayTrigger->SetForceCollectState(state);
}

}  // namespace game
