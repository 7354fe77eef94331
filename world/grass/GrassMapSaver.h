#pragma once
// Keeps the current island's standing/cut grass across restarts: one bit per texel, loaded from
// the key-value store in 64 x 64-byte chunks (or generated from the cells on a first visit),
// cleared bit by bit as texels are cut, and written back per dirty chunk every SavingPeriod
// seconds, on a focus loss and on quit. A travel deletes the island's chunks; from then on
// nothing of this island is written again. Island scene service, bound by its interfaces.

#include "world/grass/IGrassMapSaver.h"

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "world/grid/RectInt.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {
class AppEvents;
namespace di {
class Resolver;
}
namespace rx {
class FrameScheduler;
}
}  // namespace engine

namespace game {

class GameProfile;
class IGameProfileManager;
class IGcLevel;
class IGrassManager;
class IGrassMap;
class IMapSaver;
struct GrassConfig;
struct MapSaverConfig;

class GrassMapSaver final : public IGrassMapSaver, public engine::di::IInitializable, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<IGrassMapSaver, engine::di::IInitializable, engine::rx::IDisposable>;

    static constexpr int ChunkSide = 64;  // bytes per chunk row and rows per chunk
    static constexpr int ChunkBytes = ChunkSide * ChunkSide;
    static constexpr int MaxPoolSize = 10;

    struct Collaborators {
        std::shared_ptr<IGrassManager> grassManager;
        std::shared_ptr<IGrassMap> grassMap;
        std::shared_ptr<IGcLevel> gcLevel;
        std::shared_ptr<const MapSaverConfig> config;
        std::shared_ptr<GameProfile> gameProfile;
        std::shared_ptr<IGameProfileManager> gameProfileManager;
        std::shared_ptr<const GrassConfig> grassConfig;
        std::shared_ptr<IMapSaver> mapSaver;
        std::shared_ptr<engine::rx::FrameScheduler> scheduler;  // the periodic save's clock
        std::shared_ptr<engine::AppEvents> appEvents;           // optional: focus loss and quit
    };

    explicit GrassMapSaver(engine::di::Resolver& resolver);
    explicit GrassMapSaver(Collaborators deps);
    ~GrassMapSaver() override;

    // Loads or generates the mask, then follows cuts, travel, loading completion and the timer.
    void Initialize() override;
    // Ends every subscription and the timer; dirty chunks are not written here.
    void Dispose() override;

    // --- IGrassMapSaver
    int InitGrassCount() const override { return _initGrassCount; }
    int TotalGrassCount() const override { return _totalGrassCount; }
    bool Get(glm::ivec2 position) const override;

    // --- Saving (public for the benchmarks and the tests)
    // Writes every dirty chunk and asks for a throttled profile save (the timer's tick).
    void SaveDirtyChunks();
    // Writes chunk (cx, cy) from the current bits.
    void SaveChunk(glm::ivec2 chunk);
    // Writes every chunk of the island, rows of chunks outer.
    void SaveAllChunks();

    // --- Layout
    const RectInt& MapRect() const { return _mapRect; }
    glm::ivec2 ChunkCount() const { return _chunkCount; }
    const std::vector<glm::ivec2>& DirtyChunks() const { return _dirtyChunks; }
    // Index of map byte (x, y) in the buffer of its chunk.
    static int ChunkIndex(glm::ivec2 byte) { return (byte.y % ChunkSide) * ChunkSide + (byte.x % ChunkSide); }
    // Fills a 4096-byte buffer with chunk (cx, cy): zeros outside the map.
    void FillChunk(glm::ivec2 chunk, std::uint8_t* buffer) const;
    std::uint8_t MapByte(int x, int y) const { return _map[static_cast<size_t>(y) * _mapRect.size.x + x]; }

    // Sets texel (x, y) standing or cut; marks its chunk dirty when the bit changed.
    void SetBit(int x, int y, bool value);

private:
    void LoadOrGenerate();
    bool LoadChunk(glm::ivec2 chunk);
    // Sets the bits of every grass texel whose byte lies in `bytes` (map byte coordinates).
    void GenerateFromCells(const RectInt& bytes);
    int CountStanding() const;
    void OnTravel();
    void OnLoadingComplete();
    void SaveOnExit();
    std::vector<std::uint8_t> TakeBuffer();
    void ReturnBuffer(std::vector<std::uint8_t> buffer);

    Collaborators _d;
    engine::rx::CompositeDisposable _lifetimeDisposables;
    std::vector<std::uint8_t> _map;
    RectInt _mapRect;
    glm::ivec2 _texels{0};
    glm::ivec2 _chunkCount{0};
    int _density = 0;
    int _initGrassCount = 0;
    int _totalGrassCount = 0;
    std::vector<glm::ivec2> _dirtyChunks;
    std::vector<bool> _dirtyFlags;
    std::vector<std::vector<std::uint8_t>> _chunkBufferPool;
    std::mutex _poolLock;
    bool _chunksDeleted = false;  // after a travel nothing of this island is written
};

}  // namespace game
