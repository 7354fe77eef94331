#include "world/grass/GrassMapSaver.h"

#include "world/grass/IGrassManager.h"
#include "world/grass/IGrassMap.h"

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
#include <bit>

namespace game {

namespace {

int CeilDiv(int value, int by) {
    return value <= 0 ? 0 : (value + by - 1) / by;
}

}  // namespace

GrassMapSaver::GrassMapSaver(engine::di::Resolver& r)
    : GrassMapSaver(Collaborators{r.Resolve<IGrassManager>(), r.Resolve<IGrassMap>(), r.Resolve<IGcLevel>(),
                                  r.Resolve<MapSaverConfig>(), r.Resolve<GameProfile>(),
                                  r.Resolve<IGameProfileManager>(), r.Resolve<GrassConfig>(), r.Resolve<IMapSaver>(),
                                  r.TryResolve<engine::rx::FrameScheduler>(), r.TryResolve<engine::AppEvents>()}) {}

GrassMapSaver::GrassMapSaver(Collaborators deps) : _d(std::move(deps)) {
    _dirtyChunks.reserve(100);
}

GrassMapSaver::~GrassMapSaver() {
    Dispose();
}

void GrassMapSaver::Initialize() {
    _density = (_d.grassConfig && !_d.grassConfig->LODs.empty()) ? _d.grassConfig->LODs.front().Density : 0;
    _texels = _d.grassManager->GrassArea_texels();
    _mapRect = RectInt({0, 0}, {CeilDiv(_texels.x, 8), std::max(0, _texels.y)});
    _chunkCount = {CeilDiv(_mapRect.size.x, ChunkSide), CeilDiv(_mapRect.size.y, ChunkSide)};
    _map.assign(static_cast<size_t>(_mapRect.size.x) * _mapRect.size.y, 0);
    _dirtyFlags.assign(static_cast<size_t>(_chunkCount.x) * _chunkCount.y, false);
    _dirtyChunks.clear();

    LoadOrGenerate();

    _d.grassMap->ErasedOne()
        .Subscribe([this](const ErasedTexel& e) {
            if (_chunksDeleted) return;
            const glm::ivec2 t = _d.grassMap->WorldToTexture(e.pos);
            if (t.x >= 0 && t.y >= 0 && t.x < _texels.x && t.y < _texels.y) SetBit(t.x, t.y, false);
        })
        .AddTo(_lifetimeDisposables);
    _d.gcLevel->OnTravel().Subscribe([this] { OnTravel(); }).AddTo(_lifetimeDisposables);
    _d.gcLevel->OnLoadingComplete().Subscribe([this] { OnLoadingComplete(); }).AddTo(_lifetimeDisposables);
    if (_d.scheduler) {
        const int period = _d.config ? _d.config->SavingPeriod : 0;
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

bool GrassMapSaver::Get(glm::ivec2 p) const {
    if (p.x < 0 || p.y < 0 || p.x >= _texels.x || p.y >= _texels.y) return false;
    return (MapByte(p.x >> 3, p.y) >> (p.x & 7)) & 1;
}

void GrassMapSaver::SetBit(int x, int y, bool value) {
    std::uint8_t& b = _map[static_cast<size_t>(y) * _mapRect.size.x + (x >> 3)];
    const std::uint8_t mask = static_cast<std::uint8_t>(1u << (x & 7));
    const std::uint8_t next = value ? (b | mask) : (b & ~mask);
    if (next == b) return;
    b = next;
    const glm::ivec2 chunk{(x >> 3) / ChunkSide, y / ChunkSide};
    const size_t flag = static_cast<size_t>(chunk.y) * _chunkCount.x + chunk.x;
    if (!_dirtyFlags[flag]) {
        _dirtyFlags[flag] = true;
        _dirtyChunks.push_back(chunk);
    }
}

void GrassMapSaver::LoadOrGenerate() {
    bool anyStored = false;
    for (int cy = 0; cy < _chunkCount.y; ++cy)
        for (int cx = 0; cx < _chunkCount.x; ++cx)
            if (_d.mapSaver->HasSave({cx, cy})) {
                anyStored = true;
                if (!LoadChunk({cx, cy})) {
                    // Damaged entry: the chunk comes back as standing grass and is written again.
                    const RectInt bytes =
                        RectInt({cx * ChunkSide, cy * ChunkSide}, {ChunkSide, ChunkSide}).Intersection(_mapRect);
                    GenerateFromCells(bytes);
                }
            }

    const Map<EGrass>& cells = _d.grassManager->GrassCells();
    int grassCells = 0;
    const RectInt area = cells.CellsRect();
    for (int y = area.min.y; y < area.max().y; ++y)
        for (int x = area.min.x; x < area.max().x; ++x)
            if (cells.Get(x, y) != EGrass::None) ++grassCells;
    _totalGrassCount = grassCells * _density * _density;

    if (anyStored) {
        _initGrassCount = CountStanding();
        return;
    }
    GenerateFromCells(_mapRect);
    _initGrassCount = CountStanding();
    SaveAllChunks();
}

bool GrassMapSaver::LoadChunk(glm::ivec2 chunk) {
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
    const int x0 = chunk.x * ChunkSide;
    const int y0 = chunk.y * ChunkSide;
    for (int j = 0; j < ChunkSide && y0 + j < _mapRect.size.y; ++j)
        for (int i = 0; i < ChunkSide && x0 + i < _mapRect.size.x; ++i)
            _map[static_cast<size_t>(y0 + j) * _mapRect.size.x + x0 + i] = bytes[j * ChunkSide + i];
    return true;
}

void GrassMapSaver::GenerateFromCells(const RectInt& bytes) {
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
                    if (bytes.Contains({tx >> 3, ty})) SetBit(tx, ty, true);
                }
        }
}

int GrassMapSaver::CountStanding() const {
    // Only texels of the mask count: the padding bits of each row's last byte are ignored.
    const int fullBytes = _texels.x / 8;
    const int restBits = _texels.x % 8;
    const std::uint8_t restMask = static_cast<std::uint8_t>((1u << restBits) - 1u);
    int count = 0;
    for (int y = 0; y < _mapRect.size.y; ++y) {
        const std::uint8_t* row = &_map[static_cast<size_t>(y) * _mapRect.size.x];
        for (int x = 0; x < fullBytes; ++x) count += std::popcount(row[x]);
        if (restBits) count += std::popcount(static_cast<std::uint8_t>(row[fullBytes] & restMask));
    }
    return count;
}

void GrassMapSaver::FillChunk(glm::ivec2 chunk, std::uint8_t* buffer) const {
    const int x0 = chunk.x * ChunkSide;
    const int y0 = chunk.y * ChunkSide;
    for (int j = 0; j < ChunkSide; ++j) {
        std::uint8_t* row = buffer + j * ChunkSide;
        const int y = y0 + j;
        if (y < 0 || y >= _mapRect.size.y) {
            std::fill(row, row + ChunkSide, 0);
            continue;
        }
        const int inside = std::clamp(_mapRect.size.x - x0, 0, ChunkSide);
        if (inside > 0) std::copy_n(&_map[static_cast<size_t>(y) * _mapRect.size.x + x0], inside, row);
        std::fill(row + inside, row + ChunkSide, 0);
    }
}

void GrassMapSaver::SaveChunk(glm::ivec2 chunk) {
    if (_chunksDeleted) return;
    std::vector<std::uint8_t> buffer = TakeBuffer();
    FillChunk(chunk, buffer.data());
    _d.mapSaver->SaveChunk(chunk, buffer);
    ReturnBuffer(std::move(buffer));
    _d.gameProfile->SavedLevel = _d.gameProfile->LevelNumber.Value();
}

void GrassMapSaver::SaveAllChunks() {
    for (int cy = 0; cy < _chunkCount.y; ++cy)
        for (int cx = 0; cx < _chunkCount.x; ++cx) SaveChunk({cx, cy});
}

void GrassMapSaver::SaveDirtyChunks() {
    if (_chunksDeleted) return;
    for (const glm::ivec2& chunk : _dirtyChunks) SaveChunk(chunk);
    _dirtyChunks.clear();
    std::fill(_dirtyFlags.begin(), _dirtyFlags.end(), false);
    _d.gameProfileManager->Save(false);
}

void GrassMapSaver::SaveOnExit() {
    if (_chunksDeleted || _dirtyChunks.empty()) return;
    for (const glm::ivec2& chunk : _dirtyChunks) SaveChunk(chunk);
    _dirtyChunks.clear();
    std::fill(_dirtyFlags.begin(), _dirtyFlags.end(), false);
    // Forced: the chunk writes must reach storage with this flush, whatever order the profile
    // manager's own focus or quit save ran in.
    _d.gameProfileManager->Save(true);
}

void GrassMapSaver::OnLoadingComplete() {
    auto& hays = _d.gameProfile->SpawnedHays;
    if (!hays.empty()) return;
    for (const auto& entry : engine::EnumNames<EGrass>::Entries)
        if (entry.value != EGrass::None) hays.emplace(entry.value, 0);
}

void GrassMapSaver::OnTravel() {
    _d.mapSaver->DeleteAllGrassChunks(_chunkCount.x, _chunkCount.y);
    _d.gameProfile->SpawnedHays.clear();
    _chunksDeleted = true;
    _dirtyChunks.clear();
    std::fill(_dirtyFlags.begin(), _dirtyFlags.end(), false);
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
    return std::vector<std::uint8_t>(ChunkBytes);
}

void GrassMapSaver::ReturnBuffer(std::vector<std::uint8_t> buffer) {
    std::lock_guard lock(_poolLock);
    if (_chunkBufferPool.size() < MaxPoolSize) _chunkBufferPool.push_back(std::move(buffer));
}

}  // namespace game
