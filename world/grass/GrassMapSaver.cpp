/*
 * Stores the cut mask as one bit per texel, split into square chunks of bytes, and rebuilds it on
 * load. Initialize measures the grid and must run before LoadMask, which rejects a mask of any
 * other size. Each erased texel marks its chunk dirty; a periodic tick, a focus loss or a quit
 * request then packs the dirty chunks from the live mask and saves the profile. Travelling to
 * another level deletes the chunks and ends all further writing by this object.
 */
#include "world/grass/GrassMapSaver.h"

#include "world/grass/IGrassManager.h"
#include "world/grass/IGrassMaskView.h"

#include "core/config/GrassConfig.h"
#include "core/config/MapSaverConfig.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "core/save/IMapSaver.h"
#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "engine/platform/AppEvents.h"
#include "engine/rx/FrameScheduler.h"

#include <algorithm>

namespace game {

namespace {

// Rounds up, so a partly filled last unit still counts: 17 texels need (17 + 7) / 8 = 3 bytes.
// Zero and negative values give 0.
int CeilDiv(int value, int by) {
    return value <= 0 ? 0 : (value + by - 1) / by;
}

}  // namespace

GrassMapSaver::GrassMapSaver(engine::di::Resolver& r)
    : GrassMapSaver(Collaborators{r.Resolve<IGrassManager>(), r.Resolve<IGrassMaskView>(), r.Resolve<IGcLevel>(),
                                  r.Resolve<MapSaverConfig>(), r.Resolve<GameProfile>(),
                                  r.Resolve<IGameProfileManager>(), r.Resolve<GrassConfig>(), r.Resolve<IMapSaver>(),
                                  r.TryResolve<engine::rx::FrameScheduler>(), r.TryResolve<engine::AppEvents>()}) {}

GrassMapSaver::GrassMapSaver(Collaborators deps) : _d(std::move(deps)) {
    _dirtyChunks.reserve(100);
}

GrassMapSaver::~GrassMapSaver() {
    // The subscriptions capture this, so they must end before the object does.
    Dispose();
}

void GrassMapSaver::Initialize() {
    _density = (_d.grassConfig && !_d.grassConfig->LODs.empty()) ? _d.grassConfig->LODs.front().Density : 0;
    _texels = _d.grassManager->GrassArea_texels();
    // The rectangle is in bytes across and in rows down, because only columns are packed by eight.
    // An area of 100 x 40 texels is 13 x 40 here. A chunk therefore covers ChunkSide * 8 texels
    // across but ChunkSide rows down.
    _mapRect = RectInt({0, 0}, {CeilDiv(_texels.x, 8), std::max(0, _texels.y)});
    _chunkCount = {CeilDiv(_mapRect.size.x, ChunkSide), CeilDiv(_mapRect.size.y, ChunkSide)};
    // One flag per chunk, row by row. The flag answers whether a chunk is already listed, and the
    // list gives the ones to write, so the two must change together.
    _dirtyFlags.assign(static_cast<size_t>(_chunkCount.x) * _chunkCount.y, false);
    _dirtyChunks.clear();

    const Map<EGrass>& cells = _d.grassManager->GrassCells();
    int grassCells = 0;
    const RectInt area = cells.CellsRect();
    for (int y = area.min.y; y < area.max().y; ++y)
        for (int x = area.min.x; x < area.max().x; ++x)
            if (cells.Get(x, y) != EGrass::None) ++grassCells;
    _totalGrassCount = grassCells * _density * _density;
    _initGrassCount = 0;

    _d.mask->ErasedOne().Subscribe([this](const ErasedTexel& e) { MarkDirty(e.texel); }).AddTo(_lifetimeDisposables);
    _d.gcLevel->OnTravel().Subscribe([this] { OnTravel(); }).AddTo(_lifetimeDisposables);
    _d.gcLevel->OnLoadingComplete().Subscribe([this] { OnLoadingComplete(); }).AddTo(_lifetimeDisposables);
    if (_d.scheduler) {
        const int period = _d.config ? _d.config->SavingPeriod : 0;
        // The filter keeps idle ticks from saving the profile when no chunk has changed.
        _d.scheduler->Interval(period)
            .Where([this](std::int64_t) { return !_dirtyChunks.empty(); })
            .Subscribe([this] { SaveDirtyChunks(); })
            .AddTo(_lifetimeDisposables);
    } else {
        engine::Log::Warning("GrassMapSaver: no frame scheduler, the cut mask is saved only on exit");
    }
    // Cuts made since the last tick survive a focus loss or a quit.
    if (_d.appEvents) {
        _d.appEvents->Focused()
            .Where([](bool focused) { return !focused; })
            .Subscribe([this] { SaveOnExit(); })
            .AddTo(_lifetimeDisposables);
        _d.appEvents->OnQuitRequested().Subscribe([this] { SaveOnExit(); }).AddTo(_lifetimeDisposables);
    }
}

void GrassMapSaver::Dispose() {
    _lifetimeDisposables.Dispose();
}

void GrassMapSaver::MarkDirty(glm::ivec2 t) {
    if (_chunksDeleted) return;
    if (t.x < 0 || t.y < 0 || t.x >= _texels.x || t.y >= _texels.y) return;
    // The shift turns a texel column into a byte column before the chunk is found. If ChunkSide
    // were 4, texel x 35 would be byte 4 and so chunk column 1, while row 35 would be chunk row 8.
    const glm::ivec2 chunk{(t.x >> 3) / ChunkSide, t.y / ChunkSide};
    const size_t flag = static_cast<size_t>(chunk.y) * _chunkCount.x + chunk.x;
    if (!_dirtyFlags[flag]) {
        _dirtyFlags[flag] = true;
        _dirtyChunks.push_back(chunk);
    }
}

void GrassMapSaver::LoadMask(std::span<std::uint8_t> mask, glm::ivec2 size) {
    const size_t texels = static_cast<size_t>(std::max(0, _texels.x)) * static_cast<size_t>(std::max(0, _texels.y));
    // On a mismatch the caller's bytes are left untouched.
    if (size != _texels || mask.size() < texels) {
        engine::Log::Error("GrassMapSaver: a mask of {} x {} texels ({} bytes) is not the grass area's {} x {}", size.x,
                           size.y, mask.size(), _texels.x, _texels.y);
        return;
    }
    mask = mask.first(texels);
    std::fill(mask.begin(), mask.end(), std::uint8_t{0});

    // No stored chunk at all means a fresh island: the whole mask is made from the cells and
    // written at once. With even one stored, each chunk is loaded or regenerated on its own.
    bool anyStored = false;
    for (int cy = 0; cy < _chunkCount.y && !anyStored; ++cy)
        for (int cx = 0; cx < _chunkCount.x && !anyStored; ++cx) anyStored = _d.mapSaver->HasSave({cx, cy});
    if (anyStored) {
        for (int cy = 0; cy < _chunkCount.y; ++cy)
            for (int cx = 0; cx < _chunkCount.x; ++cx) {
                // A missing or damaged entry: the chunk comes back as standing grass and is
                // written again, rather than reading as mowed for good.
                if (_d.mapSaver->HasSave({cx, cy}) && LoadChunk({cx, cy}, mask)) continue;
                // The last chunks can reach past the map's edge, so the rectangle is cut to the
                // part that exists. GenerateFromCells marks what it fills as dirty, which leads to
                // the rewrite.
                const RectInt bytes =
                    RectInt({cx * ChunkSide, cy * ChunkSide}, {ChunkSide, ChunkSide}).Intersection(_mapRect);
                GenerateFromCells(bytes, mask);
            }
    }
    if (!anyStored) GenerateFromCells(_mapRect, mask);
    _initGrassCount = static_cast<int>(std::count_if(mask.begin(), mask.end(), [](std::uint8_t b) { return b > 128; }));
    // SaveChunk reads from the mask view, not from this span, so the span has to be the view's own
    // storage, already at full size. GrassMap meets this by creating its texture before the call.
    if (!anyStored) SaveAllChunks();
}

// Both checks come before the first write to the mask, so a rejected chunk leaves nothing half
// loaded for the caller to undo.
bool GrassMapSaver::LoadChunk(glm::ivec2 chunk, std::span<std::uint8_t> mask) {
    std::vector<std::uint8_t> bytes;
    if (!_d.mapSaver->TryLoadChunk(chunk, bytes)) {
        engine::Log::Warning("GrassMapSaver: chunk ({}, {}) is not valid Base64; its grass stands again", chunk.x,
                             chunk.y);
        return false;
    }
    if (bytes.size() < static_cast<size_t>(ChunkBytes)) {
        engine::Log::Warning("GrassMapSaver: chunk ({}, {}) holds {} bytes instead of {}; its grass stands again",
                             chunk.x, chunk.y, bytes.size(), ChunkBytes);
        return false;
    }
    // The chunk's texel columns, up to the mask's edge: the padding bits of each row's last byte
    // are dropped.
    const int x0 = chunk.x * ChunkSide * 8;
    const int x1 = std::min(_texels.x, x0 + ChunkSide * 8);
    const int y0 = chunk.y * ChunkSide;
    const int y1 = std::min(_texels.y, y0 + ChunkSide);
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* packed = &bytes[static_cast<size_t>(y - y0) * ChunkSide];
        std::uint8_t* row = &mask[static_cast<size_t>(y) * _texels.x];
        // The lowest bit is the leftmost texel: a byte of 5 makes texels 0 and 2 stand and the
        // other six cut. x & 7 works without subtracting x0 because x0 is a multiple of 8.
        for (int x = x0; x < x1; ++x) row[x] = ((packed[(x - x0) >> 3] >> (x & 7)) & 1) ? 255 : 0;
    }
    return true;
}

// Walks all cells and keeps the texels whose byte lies in the given rectangle, so the same code
// serves a single chunk and the whole map. Cells of type None stay 0.
void GrassMapSaver::GenerateFromCells(const RectInt& bytes, std::span<std::uint8_t> mask) {
    if (bytes.Empty()) return;
    const Map<EGrass>& cells = _d.grassManager->GrassCells();
    const RectInt area = cells.CellsRect();
    const int d = _density;
    for (int cy = area.min.y; cy < area.max().y; ++cy)
        for (int cx = area.min.x; cx < area.max().x; ++cx) {
            if (cells.Get(cx, cy) == EGrass::None) continue;
            for (int i = 0; i < d; ++i)
                for (int j = 0; j < d; ++j) {
                    const int tx = d * (cx - area.min.x) + j;
                    const int ty = d * (cy - area.min.y) + i;
                    if (tx >= _texels.x || ty >= _texels.y || !bytes.Contains({tx >> 3, ty})) continue;
                    mask[static_cast<size_t>(ty) * _texels.x + tx] = 255;
                    MarkDirty({tx, ty});
                }
        }
}

bool GrassMapSaver::MaskMatches() const {
    return _d.mask->MaskSize() == _texels;
}

void GrassMapSaver::FillChunk(glm::ivec2 chunk, std::uint8_t* buffer) const {
    // Pooled buffers still hold their last chunk, and the loop below only sets bits, so old ones
    // must be cleared first. This also leaves the padding past the mask's edge at 0.
    std::fill(buffer, buffer + ChunkBytes, std::uint8_t{0});
    if (!MaskMatches()) return;
    const int x0 = chunk.x * ChunkSide * 8;
    const int x1 = std::min(_texels.x, x0 + ChunkSide * 8);
    const int y0 = chunk.y * ChunkSide;
    const int y1 = std::min(_texels.y, y0 + ChunkSide);
    for (int y = std::max(y0, 0); y < y1; ++y) {
        const std::span<const std::uint8_t> row = _d.mask->MaskRow(y);
        std::uint8_t* packed = buffer + static_cast<size_t>(y - y0) * ChunkSide;
        // The exact inverse of LoadChunk's unpacking; a change to the bit order or row stride must
        // be made in both.
        for (int x = std::max(x0, 0); x < x1; ++x)
            if (row[x] > 128) packed[(x - x0) >> 3] |= static_cast<std::uint8_t>(1u << (x & 7));
    }
}

void GrassMapSaver::SaveChunk(glm::ivec2 chunk) {
    // Once the map destroyed its mask there is nothing true left to write.
    if (_chunksDeleted || !MaskMatches()) return;
    std::vector<std::uint8_t> buffer = TakeBuffer();
    FillChunk(chunk, buffer.data());
    _d.mapSaver->SaveChunk(chunk, buffer);
    ReturnBuffer(std::move(buffer));
    // Records which level the stored chunks belong to.
    _d.gameProfile->SavedLevel = _d.gameProfile->LevelNumber.Value();
}

// Leaves the dirty list alone, so chunks marked while generating are written again by the next
// SaveDirtyChunks, which also saves the profile.
void GrassMapSaver::SaveAllChunks() {
    for (int cy = 0; cy < _chunkCount.y; ++cy)
        for (int cx = 0; cx < _chunkCount.x; ++cx) SaveChunk({cx, cy});
}

void GrassMapSaver::SaveDirtyChunks() {
    if (_chunksDeleted) return;
    WriteDirtyChunks();
    _d.gameProfileManager->Save(false);
}

void GrassMapSaver::SaveOnExit() {
    // With nothing dirty the profile is not saved either. A focus loss followed by a quit
    // therefore writes once unless more was cut in between.
    if (_chunksDeleted || _dirtyChunks.empty()) return;
    WriteDirtyChunks();
    // Forced: the chunk writes must reach storage with this flush, whatever order the profile
    // manager's own focus or quit save ran in.
    _d.gameProfileManager->Save(true);
}

void GrassMapSaver::WriteDirtyChunks() {
    for (const glm::ivec2& chunk : _dirtyChunks) SaveChunk(chunk);
    ForgetDirtyChunks();
}

void GrassMapSaver::ForgetDirtyChunks() {
    _dirtyChunks.clear();
    // A flag left set would keep MarkDirty from listing its chunk again, and later cuts there
    // would not be saved.
    std::fill(_dirtyFlags.begin(), _dirtyFlags.end(), false);
}

void GrassMapSaver::OnLoadingComplete() {
    auto& hays = _d.gameProfile->SpawnedHays;
    // Fills in a zero for each grass type only when the record is empty, so saved counts are not
    // overwritten.
    if (!hays.empty()) return;
    for (const auto& entry : engine::EnumNames<EGrass>::Entries)
        if (entry.value != EGrass::None) hays.emplace(entry.value, 0);
}

void GrassMapSaver::OnTravel() {
    _d.mapSaver->DeleteAllGrassChunks(_chunkCount.x, _chunkCount.y);
    _d.gameProfile->SpawnedHays.clear();
    // Nothing here resets the flag, so later cuts on the old island cannot bring its deleted
    // chunks back.
    _chunksDeleted = true;
    ForgetDirtyChunks();
}

std::vector<std::uint8_t> GrassMapSaver::TakeBuffer() {
    {
        std::lock_guard lock(_poolLock);
        if (!_chunkBufferPool.empty()) {
            std::vector<std::uint8_t> buffer = std::move(_chunkBufferPool.back());
            _chunkBufferPool.pop_back();
            return buffer;
        }
    }
    // Allocated after the lock is released. Recycled buffers are not cleared here; FillChunk does
    // that.
    return std::vector<std::uint8_t>(ChunkBytes);
}

void GrassMapSaver::ReturnBuffer(std::vector<std::uint8_t> buffer) {
    std::lock_guard lock(_poolLock);
    // Beyond MaxPoolSize the buffer is simply freed when the parameter goes out of scope.
    if (_chunkBufferPool.size() < MaxPoolSize) _chunkBufferPool.push_back(std::move(buffer));
}

}  // namespace game
