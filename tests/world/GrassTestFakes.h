/*
 * Gives grass code in-memory collaborators: a test pushes input through public members and reads
 * the effects back from counters, lists and maps. Events such as travel, loading complete and
 * erased texels are ReactiveCommand members handed out as observables, so they fire when the test
 * executes them. Saved chunks stay in a map that can be shared between two set-ups to imitate a
 * reload. Time moves when ManualScheduler is advanced, which also runs the scheduler's update.
 */
#pragma once
// Small stand-ins for the grass tests: level flow, key-value chunk store, profile manager, grass
// manager, grass record holder, a hand-moved eraser and a hand-held cut mask.

#include "core/config/GrassConfig.h"
#include "core/config/LevelGenConfig.h"
#include "core/config/MapSaverConfig.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "core/save/IMapSaver.h"
#include "engine/core/RefTarget.h"
#include "engine/rx/FrameScheduler.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/text/base64.h"
#include "world/gen/IHaveLevelGenConfig.h"
#include "world/grass/IGrassCircleEraser.h"
#include "world/grass/IGrassManager.h"
#include "world/grass/IGrassMaskView.h"

#include <fmt/format.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game::testing {

class FakeGcLevel final : public IGcLevel {
public:
    engine::rx::Observable<int> OnTravel() const override { return travel; }
    engine::rx::Observable<engine::rx::Unit> OnLoadingComplete() const override { return loadingComplete; }
    void SetProgress(float value) override { progress.push_back(value); }

    engine::rx::ReactiveCommand<int> travel;
    engine::rx::ReactiveCommand<engine::rx::Unit> loadingComplete;
    std::vector<float> progress;
};

// Keys and Base64 values exactly as stored.
class FakeMapSaver final : public IMapSaver {
public:
    // The prefix already ends in an underscore and the format adds another, so chunk (3, -2) is
    // stored under "GrassChunk__3_-2".
    static std::string Key(glm::ivec2 c) { return fmt::format("{0}_{1}_{2}", "GrassChunk_", c.x, c.y); }
    bool HasSave(glm::ivec2 c) const override { return store.count(Key(c)) != 0; }
    // Saving a chunk again replaces its stored text, yet still counts as a write and appends its
    // coordinate, so repeated saves stay visible.
    void SaveChunk(glm::ivec2 c, std::span<const std::uint8_t> value) override {
        store[Key(c)] = engine::Base64Encode(value);
        ++writes;
        written.push_back(c);
    }
    // A missing key returns false and leaves value untouched; otherwise the result is that of the
    // Base64 decode.
    bool TryLoadChunk(glm::ivec2 c, std::vector<std::uint8_t>& value) const override {
        auto it = store.find(Key(c));
        if (it == store.end()) return false;
        return engine::Base64Decode(it->second, value);
    }
    // Erases x from 0 to width - 1 and y from 0 to height - 1; chunks outside that range, negative
    // ones included, stay. The write records are kept too.
    void DeleteAllGrassChunks(int width, int height) override {
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y) store.erase(Key({x, y}));
    }

    std::map<std::string, std::string> store;
    int writes = 0;
    std::vector<glm::ivec2> written;
};

class FakeProfileManager final : public IGameProfileManager {
public:
    explicit FakeProfileManager(std::shared_ptr<GameProfile> p) : profile(std::move(p)) {}
    std::shared_ptr<GameProfile> GetGameProfile() const override { return profile; }
    // The conditional yields the counter itself, not a copy, so the increment lands on the chosen
    // member.
    void Save(bool forceInstant) override { (forceInstant ? forced : throttled)++; }
    void ResetProfile() override {}

    std::shared_ptr<GameProfile> profile;
    int forced = 0;
    int throttled = 0;
};

class FakeGrassManager final : public IGrassManager {
public:
    FakeGrassManager(RectInt area, int density) : cells(area), _area(area), _density(density) {}
    const RectInt& GrassArea_w() const override { return _area; }
    // Cells times density on both axes: a 4 by 3 area at density 8 gives 32 by 24 texels.
    glm::ivec2 GrassArea_texels() const override { return cells.CellsRect().size * _density; }
    const std::vector<std::shared_ptr<GrassMaterial>>& Materials() const override { return _materials; }
    const Map<EGrass>& GrassCells() const override { return cells; }

    Map<EGrass> cells;

private:
    RectInt _area;
    int _density;
    std::vector<std::shared_ptr<GrassMaterial>> _materials;
};

class LevelGenHolder final : public IHaveLevelGenConfig {
public:
    explicit LevelGenHolder(std::vector<EGrass> types) : config(std::make_shared<game::LevelGenConfig>()) {
        // Order and duplicates in types carry over, and the entries differ in nothing but their
        // type.
        for (EGrass t : types) config->Grass.push_back(LevelGrassData{t, 1, 1.0f, 0});
    }
    const std::shared_ptr<game::LevelGenConfig>& LevelGenConfig() const override { return config; }
    // The type needs its game:: prefix because the method LevelGenConfig hides that name inside
    // this class.
    std::shared_ptr<game::LevelGenConfig> config;
};

// An eraser moved by hand; a RefTarget so hub tests can watch it die.
class FakeEraser final : public IGrassCircleEraser, public engine::RefTarget {
public:
    // The parent is borrowed, not owned, so it must outlive its use through Parent().
    explicit FakeEraser(const engine::Transform* parent = nullptr) : parent(parent) {}
    // Moves to `to`, sweeping from the previous centre.
    void MoveTo(glm::vec2 to, float radius) { data = game::EraseData{data.CurrentPosition, to, radius}; }
    void Sweep(glm::vec2 from, glm::vec2 to, float radius) { data = game::EraseData{from, to, radius}; }

    glm::vec2 Center() const override { return data.CurrentPosition; }
    float Radius() const override { return data.Radius; }
    const game::EraseData& EraseData() const override { return data; }
    // Covers the whole sweep, not just the current circle: from (0, 0) to (3, 1) with radius 0.5
    // the corners are (-0.5, -0.5) and (3.5, 1.5).
    GrassRect Bounds() const override {
        const glm::vec2 h(data.Radius);
        return {glm::min(data.PreviousPosition, data.CurrentPosition) - h,
                glm::max(data.PreviousPosition, data.CurrentPosition) + h};
    }
    const engine::Transform* Parent() const override { return parent; }
    void SetActive(bool) override {}
    // Collapses the sweep to a point at the current centre, so the ground between the old centres
    // is no longer covered; the radius stays.
    void ResetCenters() override {
        data.PreviousPosition = data.CurrentPosition;
        ++resets;
    }

    game::EraseData data;
    const engine::Transform* parent;
    int resets = 0;
};

// A cut mask held by hand: bytes to load into and pack from, and its cleared-texel event.
class FakeMaskView final : public IGrassMaskView {
public:
    // Bytes start at 0, the value Cut writes, so a test fills in standing grass itself.
    explicit FakeMaskView(glm::ivec2 size) : size(size), bytes(static_cast<size_t>(size.x) * size.y, 0) {}
    glm::ivec2 MaskSize() const override { return size; }
    // Rows lie end to end: with width 16, row 2 starts at byte 32. The span points into bytes, so
    // resizing that vector invalidates it, and y is not range-checked.
    std::span<const std::uint8_t> MaskRow(int y) const override {
        return {bytes.data() + static_cast<size_t>(y) * size.x, static_cast<size_t>(size.x)};
    }
    engine::rx::Observable<ErasedTexel> ErasedOne() const override { return erased; }
    // Cuts texel t and says so, as the map's pass would.
    void Cut(glm::ivec2 t) {
        // The byte is cleared before the event fires, so a subscriber that reads the mask already
        // sees the cut. Cutting an empty texel still fires, and the reported type is Green
        // regardless.
        bytes[static_cast<size_t>(t.y) * size.x + t.x] = 0;
        erased.Execute(ErasedTexel{{}, EGrass::Green, t});
    }

    glm::ivec2 size;
    std::vector<std::uint8_t> bytes;
    engine::rx::ReactiveCommand<ErasedTexel> erased;
};

// A frame scheduler over a hand-advanced clock.
struct ManualScheduler {
    engine::rx::FrameTimes times;
    // The lambda captures this, so the struct must stay at its address while the scheduler is in
    // use. Declaring times first means it exists before the scheduler can read it.
    std::shared_ptr<engine::rx::FrameScheduler> scheduler =
        std::make_shared<engine::rx::FrameScheduler>([this] { return times; });
    // One call is one frame whatever its length: Advance(5.0) adds five seconds to the three
    // clocks but one to frameCount. Times change before Update so that the scheduler sees the new
    // frame.
    void Advance(double seconds) {
        times.scaledTime += seconds;
        times.unscaledTime += seconds;
        times.realTime += seconds;
        ++times.frameCount;
        scheduler->Update();
    }
};

// Builds a single LOD; GrassTestIsland passes the same density here and to FakeGrassManager, which
// keeps config and texel size in step.
inline std::shared_ptr<GrassConfig> MakeGrassConfig(int density) {
    auto c = std::make_shared<GrassConfig>();
    c->LODs.push_back(GrassLOD{density, 0.05f});
    return c;
}

}  // namespace game::testing
