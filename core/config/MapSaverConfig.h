#pragma once
// How often the island's grass cut mask is saved.

namespace game {

struct MapSaverConfig {
    int ErasedCountToSave = 0;  // carried; nothing reads it
    int SavingPeriod = 0;       // seconds
};

}  // namespace game
