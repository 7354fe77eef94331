#pragma once
// An in-memory IPrefs with the same buffering as the SQLite store, for tests of every area:
// writes are seen at once, and only Save() makes them "stored". Tests can count saves, make the
// next saves fail, and simulate a restart that loses whatever was not saved.

#include "engine/platform/IPrefs.h"
#include "engine/platform/PrefsBuffer.h"

namespace engine {

class MemoryPrefs : public IPrefs {
public:
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    bool Save() override;

    // Test controls.
    // While set, Save() fails (logs, keeps the buffer) as a full disk would.
    void SetFailSaves(bool fail) { _failSaves = fail; }
    // Successful saves so far.
    int SaveCount() const { return _saveCount; }
    // Forgets unsaved writes, as a restart after a crash would.
    void DiscardUnsaved() { _buffer.DiscardPending(); }
    bool HasUnsavedChanges() const { return _buffer.HasPendingWrites(); }
    // What a fresh process would read back.
    const PrefsBuffer::ValueMap& Saved() const { return _buffer.CommittedValues(); }

private:
    PrefsBuffer _buffer;
    bool _failSaves = false;
    int _saveCount = 0;
};

}  // namespace engine
