/*
 * Copies granted boosts between the observable collection and the plain stored list; a null
 * collection is stored as an empty list.
 */
#include "core/profile/OfferProfile.h"

namespace game {

void OfferProfile::OnBeforeSerialize() {
    _boosts.clear();
    if (!Boosts) return;
    for (EBoost boost : *Boosts) _boosts.push_back(boost);
}

void OfferProfile::OnAfterDeserialize() {
    if (!Boosts) Boosts = std::make_shared<engine::rx::ReactiveCollection<EBoost>>();
    for (EBoost boost : _boosts) Boosts->Add(boost);
}

}  // namespace game
