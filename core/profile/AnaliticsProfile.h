#pragma once
// Flags and counters the game's analytics events keep between runs.

namespace game {

struct AnaliticsProfile {
    bool IsMowed = false;
    bool IsMowedYellowGrass = false;
    int UseUnloadCounter = 0;
    bool IsFirstOpenUpgrade = false;
    bool IsFirstOpenMap = false;
    bool IsFirstTravel = false;
    bool IsBoughtFirstUpgrade = false;
    bool IsFirstUsedUnload = false;
    bool IsGetFirstFreeTrolley = false;
    int GoodsSoldCounter = 0;
    int UseUpgradeCounter = 0;
    bool IsFirstRunApp = false;  // kept for the stored form; nothing sets it
    int PaidTotalCents = 0;
    int StartedLevelNumber = 0;
    float LevelTimeSeconds = 0.0f;
};

}  // namespace game
