#pragma once
// How the privacy window and the consent forms are answered: by the player, or at once with
// consent to all or to none (runs without a player: --consent, headless runs, tests).

namespace game {

enum class EConsentAnswer { Ask, Accept, Reject };

}  // namespace game
