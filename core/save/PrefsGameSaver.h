#pragma once
// The player profile and the grass cut mask in the key-value store: twenty "GameProfile_" keys
// (ten simple values, ten JSON parts) and one "GrassChunk__x_y" key per mask chunk. A profile
// save writes every key and flushes; chunk writes wait for that flush. Loading repairs what it
// can: a damaged value or part costs only itself (logged), never the rest of the profile.

#include "core/save/IGameSaver.h"
#include "core/save/IMapSaver.h"
#include "engine/di/Interfaces.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

namespace engine::di {
class Resolver;
}

namespace game {

class IPrefsSaver;

class PrefsGameSaver final : public IGameSaver, public IMapSaver {
public:
    using Interfaces = engine::di::Interfaces<IGameSaver, IMapSaver>;

    static constexpr const char* KeyPrefix = "GameProfile_";
    static constexpr const char* LevelNumberKey = "GameProfile_LevelNumber";
    static constexpr const char* ChunkKeyPrefix = "GrassChunk_";
    static constexpr const char* MapDataKey = "GameMap_Data";
    static constexpr const char* MapWidthKey = "GameMap_Width";
    static constexpr const char* MapHeightKey = "GameMap_Height";

    explicit PrefsGameSaver(engine::di::Resolver& resolver);
    // `legacy` reads the old save file when the store holds no profile; null: there is none.
    explicit PrefsGameSaver(std::shared_ptr<IPrefsSaver> prefs, std::shared_ptr<IGameSaver> legacy = nullptr);

    // --- IGameSaver
    // True when the store (or, without a stored profile, the legacy file) gave a profile.
    bool Load(std::shared_ptr<GameProfile>& profile) override;
    // Writes all twenty keys, then flushes the store (which commits only the changed ones).
    void Save(const GameProfile& profile) override;

    // --- IMapSaver (grass chunks; never flushed here)
    bool HasSave(glm::ivec2 chunkPos) const override;
    void SaveMap(const std::string& mapDataString, int width, int height) override;
    std::tuple<std::string, int, int> LoadMap() const override;
    void DeleteSave() override;
    void SaveChunk(glm::ivec2 chunkPos, std::span<const std::uint8_t> value) override;
    bool TryLoadChunk(glm::ivec2 chunkPos, std::vector<std::uint8_t>& value) const override;
    void DeleteAllGrassChunks(int width, int height) override;

    // A map record exists (its stored width is above 0).
    bool HasMapSave() const;

    // "GrassChunk__3_5" for (3, 5).
    static std::string ChunkKey(glm::ivec2 chunkPos);
    // The same into out (cleared first; its storage is kept).
    static void ChunkKey(glm::ivec2 chunkPos, std::string& out);
    static std::string Key(const char* part) { return std::string(KeyPrefix) + part; }

    bool IsOldSaveUsed() const { return _isOldSaveUsed; }

private:
    bool HasStoredProfile() const;
    void LoadSimpleValues(GameProfile& profile) const;
    void LoadAvatarValues(GameProfile& profile) const;
    void LoadParts(GameProfile& profile) const;
    // The stored whole number under key, whichever type holds it exactly; `held` says what was
    // found when it is not one.
    std::optional<std::int64_t> StoredInteger(const std::string& key, std::string& held) const;
    int ReadInt(const char* part, int defaultValue, int minimum, const char* group = "Simple variables") const;

    std::shared_ptr<IPrefsSaver> _prefs;
    std::shared_ptr<IGameSaver> _legacy;
    bool _isOldSaveUsed = false;
    // The JSON of the part being saved; kept so a save reuses its storage.
    std::string _partText;
    // A grass chunk's key and text being saved.
    std::string _chunkKey;
    std::string _chunkText;
};

}  // namespace game
