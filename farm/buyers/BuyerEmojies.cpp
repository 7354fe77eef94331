/*
 * Picks one effect with the seeded generator and plays it; an empty list or a destroyed effect
 * shows nothing.
 */
#include "farm/buyers/BuyerEmojies.h"

#include "hero/fx/ParticleFX.h"

namespace game {

void BuyerEmojies::Play() {
    if (_buyerEmojies.empty()) return;
    const int index = _random.Range(0, static_cast<int>(_buyerEmojies.size()));
    if (ParticleFX* fx = _buyerEmojies[index].Get()) {
        fx->PlayStop(false);
        fx->Play();
    }
}

}  // namespace game
