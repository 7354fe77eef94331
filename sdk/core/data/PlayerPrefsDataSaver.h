/*
 * Adapts a preferences store to the typed saver interface, holding nothing but a pointer to that
 * store. Values are therefore never cached here: each read goes to the store, and two savers over
 * one store see the same data. Setters share one private step that decides whether to save at
 * once.
 */
#pragma once
// IDataSaver over the engine's preferences store: bools as int 1/0, dates as the decimal text of
// their packed 64-bit form (100 ns ticks since 0001-01-01, UTC flag), objects as SDK JSON.

#include "sdk/core/data/IDataSaver.h"

#include <cstdint>

namespace engine {
class IPrefs;
}

namespace sdk {

class PlayerPrefsDataSaver final : public IDataSaver {
public:
    // No store given: the SDK's (Quorlane::Prefs()).
    PlayerPrefsDataSaver();
    // The store is borrowed, not owned, so it must outlive this saver.
    explicit PlayerPrefsDataSaver(engine::IPrefs& prefs) : _prefs(&prefs) {}

    void DeleteAll() override;
    void DeleteKey(std::string_view key) override;
    void Save() override;
    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    bool GetBool(std::string_view key, bool defaultValue = false) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    JsonValue GetObject(std::string_view key, const JsonValue& defaultValue = {}) const override;
    Date GetDate(std::string_view key, Date defaultValue = {}) const override;
    void SetBool(std::string_view key, bool value, bool forceSave = false) override;
    void SetInt(std::string_view key, int value, bool forceSave = false) override;
    void SetFloat(std::string_view key, float value, bool forceSave = false) override;
    void SetString(std::string_view key, std::string_view value, bool forceSave = false) override;
    void SetObject(std::string_view key, const JsonValue& value, bool forceSave = false) override;
    void SetDate(std::string_view key, Date value, bool forceSave = false) override;
    // Changing this text changes the saver's identity for the migrator.
    std::string_view SaverName() const override { return "PlayerPrefsDataSaver"; }

    // ToBinary and FromBinary must stay exact counterparts, since dates already stored are read
    // back through them.
    static std::int64_t ToBinary(Date date);
    static Date FromBinary(std::int64_t binary);

private:
    // Called last by every setter, so a forced save includes the value just written.
    void Flush(bool forceSave);
    engine::IPrefs* _prefs;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::PlayerPrefsDataSaver, sdk::IDataSaver);
