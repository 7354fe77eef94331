/*
 * Either folds the buffered writes into the stored values and counts the save, or leaves both
 * untouched.
 */
#include "engine/platform/MemoryPrefs.h"

#include "engine/core/Log.h"

namespace engine {

bool MemoryPrefs::Save() {
    if (_failSaves) {
        Log::Error("Preferences: save failed (simulated); unsaved changes are kept");
        return false;
    }
    Buffer().Committed();
    ++_saveCount;
    return true;
}

}  // namespace engine
