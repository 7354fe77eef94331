#pragma once
// The part of IPrefs both preference stores share: typed reads, writes and deletes over a
// PrefsBuffer. A store (PrefsStore on SQLite, MemoryPrefs for tests) adds only Save(), which
// commits the buffer its own way and then folds it in.

#include "engine/platform/IPrefs.h"
#include "engine/platform/PrefsBuffer.h"

namespace engine {

class BufferedPrefs : public IPrefs {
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

    bool HasUnsavedChanges() const { return _buffer.HasPendingWrites(); }

protected:
    PrefsBuffer& Buffer() { return _buffer; }
    const PrefsBuffer& Buffer() const { return _buffer; }

private:
    PrefsBuffer _buffer;
};

}  // namespace engine
