#pragma once
// An in-memory IPrefs with the same buffering as the SQLite store, for tests of every area:
// writes are seen at once, and only Save() makes them "stored". Tests can count saves, make the
// next saves fail, and simulate a restart that loses whatever was not saved.

#include "engine/platform/BufferedPrefs.h"

namespace engine {

class MemoryPrefs : public BufferedPrefs {
public:
    bool Save() override;

    // Test controls.
    // While set, Save() fails (logs, keeps the buffer) as a full disk would.
    void SetFailSaves(bool fail) { _failSaves = fail; }
    // Successful saves so far.
    int SaveCount() const { return _saveCount; }
    // Forgets unsaved writes, as a restart after a crash would.
    void DiscardUnsaved() { Buffer().DiscardPending(); }
    // What a fresh process would read back.
    const PrefsBuffer::ValueMap& Saved() const { return Buffer().CommittedValues(); }

private:
    bool _failSaves = false;
    int _saveCount = 0;
};

}  // namespace engine
