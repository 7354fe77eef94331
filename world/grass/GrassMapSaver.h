#pragma once
// Keeps the current island's standing/cut grass across restarts, in the key-value store as one
// bit per texel in 64 x 64-byte chunks. It keeps no picture of its own: it loads the stored
// chunks (or generates the state from the cells on a first visit) straight into the grass map's
// mask when the map builds it, follows each cleared texel only to mark its chunk dirty, and packs
// the dirty chunks from the map's bytes every SavingPeriod seconds, on a focus loss and on quit.
// A travel deletes the island's chunks; from then on nothing of this island is written again.
// Island scene service, bound by its interfaces.

#include "world/grass/IGrassMapSaver.h"
#include "world/grass/IGrassMaskSource.h"

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "world/grid/RectInt.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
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
class IGrassMaskView;
class IMapSaver;
struct GrassConfig;
struct MapSaverConfig;

class GrassMapSaver final : public IGrassMapSaver,
                            public IGrassMaskSource,
                            public engine::di::IInitializable,
                            public engine::rx::IDisposable {
public:
    using Interfaces =
        engine::di::Interfaces<IGrassMapSaver, IGrassMaskSource, engine::di::IInitializable, engine::rx::IDisposable>;

    static constexpr int ChunkSide = 64;  // bytes per chunk row and rows per chunk
    static constexpr int ChunkBytes = ChunkSide * ChunkSide;
    static constexpr int MaxPoolSize = 10;

    struct Collaborators {
        std::shared_ptr<IGrassManager> grassManager;
        std::shared_ptr<IGrassMaskView> mask;  // the map's bytes, read when a chunk is written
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

    // Lays out the chunks, then follows cuts, travel, loading completion and the timer. Runs
    // before the map's initialize step, which loads the mask through LoadMask.
    void Initialize() override;
    // Ends every subscription and the timer; dirty chunks are not written here.
    void Dispose() override;

    // --- IGrassMapSaver
    int InitGrassCount() const override { return _initGrassCount; }
    int TotalGrassCount() const override { return _totalGrassCount; }

    // --- IGrassMaskSource: the stored chunks, or on a first visit the cells (every chunk is then
    // written at once, from the mask just filled, and stays dirty for the first tick). A mask
    // that is not the grass area's size is refused with an error and left as it is.
    void LoadMask(std::span<std::uint8_t> mask, glm::ivec2 size) override;

    // --- Saving (public for the benchmarks and the tests)
    // Writes every dirty chunk and asks for a throttled profile save (the timer's tick).
    void SaveDirtyChunks();
    // Writes chunk (cx, cy) packed from the map's bytes; nothing once the map's mask is gone.
    void SaveChunk(glm::ivec2 chunk);
    // Writes every chunk of the island, rows of chunks outer.
    void SaveAllChunks();

    // --- Layout: texel (x, y) is bit x % 8 of byte (x / 8, y); chunk (cx, cy) holds the bytes
    // 64 cx .. 64 cx + 63 of rows 64 cy .. 64 cy + 63.
    const RectInt& MapRect() const { return _mapRect; }
    glm::ivec2 ChunkCount() const { return _chunkCount; }
    const std::vector<glm::ivec2>& DirtyChunks() const { return _dirtyChunks; }
    // Index of map byte (x, y) in the buffer of its chunk.
    static int ChunkIndex(glm::ivec2 byte) { return (byte.y % ChunkSide) * ChunkSide + (byte.x % ChunkSide); }
    // Fills a 4096-byte buffer with chunk (cx, cy) packed from the map's bytes: zeros outside the
    // map, and all zeros while the map holds no mask of the area's size.
    void FillChunk(glm::ivec2 chunk, std::uint8_t* buffer) const;

private:
    // Decodes a stored chunk into the mask; false when the entry is damaged.
    bool LoadChunk(glm::ivec2 chunk, std::span<std::uint8_t> mask);
    // Stands the grass texels whose byte lies in `bytes` (map byte coordinates); their chunks
    // become dirty.
    void GenerateFromCells(const RectInt& bytes, std::span<std::uint8_t> mask);
    void MarkDirty(glm::ivec2 texel);
    bool MaskMatches() const;
    void OnTravel();
    void OnLoadingComplete();
    void SaveOnExit();
    void WriteDirtyChunks();
    void ForgetDirtyChunks();
    std::vector<std::uint8_t> TakeBuffer();
    void ReturnBuffer(std::vector<std::uint8_t> buffer);

    Collaborators _d;
    engine::rx::CompositeDisposable _lifetimeDisposables;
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
