#pragma once
// The grass cut mask's slice of the key-value store: one entry per 64 x 64-byte chunk under
// "GrassChunk_" + "_x_y", its bytes held as padded standard Base64. The cut-mask saver is the
// only caller; writes are not flushed here (the next profile save flushes them). The map record
// ("GameMap_Data", "GameMap_Width", "GameMap_Height") has no caller in the game.

#include <glm/vec2.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace game {

class IMapSaver {
public:
    virtual ~IMapSaver() = default;

    // The chunk's key exists.
    virtual bool HasSave(glm::ivec2 chunkPos) const = 0;
    // The map record: its text and the map's width and height.
    virtual void SaveMap(const std::string& mapDataString, int width, int height) = 0;
    // (text, width, height), with "", 0 and 0 for what is not stored.
    virtual std::tuple<std::string, int, int> LoadMap() const = 0;
    // Deletes the three map-record keys, then flushes the store.
    virtual void DeleteSave() = 0;
    // Writes the chunk's key with the Base64 text of the bytes.
    virtual void SaveChunk(glm::ivec2 chunkPos, std::span<const std::uint8_t> value) = 0;
    // True with the decoded bytes when the key exists and holds valid Base64; false otherwise
    // (value left empty).
    virtual bool TryLoadChunk(glm::ivec2 chunkPos, std::vector<std::uint8_t>& value) const = 0;
    // Deletes the keys of every chunk x in [0, width) and y in [0, height).
    virtual void DeleteAllGrassChunks(int width, int height) = 0;
};

}  // namespace game
