#pragma once
// IPrefsSaver over the engine's preferences store, one to one. The project context binds one;
// it writes to the store bound in the context (the one the game's start-up opened in the data
// folder), else to the SDK's store.

#include "core/save/IPrefsSaver.h"

#include <memory>

namespace engine {
class IPrefs;
namespace di {
class Resolver;
}
}  // namespace engine

namespace game {

class DevicePrefsSaver final : public IPrefsSaver {
public:
    explicit DevicePrefsSaver(engine::di::Resolver& resolver);
    // `prefs` must outlive the saver when it is not owned (a non-owning shared_ptr is fine).
    explicit DevicePrefsSaver(std::shared_ptr<engine::IPrefs> prefs);

    void SetString(std::string_view key, std::string_view value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int value) override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    void SetFloat(std::string_view key, float value) override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    void SetBool(std::string_view key, bool value) override;
    bool GetBool(std::string_view key, bool defaultValue = false) const override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void Save() override;
    // The last flush failed.
    bool IsFailing() const { return _failing; }

private:
    std::shared_ptr<engine::IPrefs> _prefs;
    bool _failing = false;
};

}  // namespace game
