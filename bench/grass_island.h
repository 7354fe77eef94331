/*
 * Generates the configured islands, keeps the one with the most grass blocks, and wires the grass
 * components around those blocks so that a benchmark can drive them frame by frame. Data flows
 * from LargestIsland::Load into GrassRig, whose constructor turns each block into a cell and then
 * connects the manager, saver, map, bender, particles and renderer, which depend on one another
 * and so need a fixed order. A benchmark registers BenchEraser objects with the rig's map and
 * moves them before each erase pass, by hand or through LawnMowerPath.
 */
#pragma once
// The grass benchmarks' island: the largest generated island (its grass blocks from the island
// generator with the designers' data) assembled with the real grass classes over small in-memory
// stand-ins for the level flow, the profile manager and the chunk store.

#include "core/config/RootConfig.h"
#include "core/config/RootConfigLoader.h"
#include "core/features/Features.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "core/save/IMapSaver.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/RefTarget.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/rx/FrameScheduler.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/serial/Assets.h"
#include "engine/serial/RecordErrors.h"
#include "engine/text/base64.h"
#include "world/gen/GenerationAssets.h"
#include "world/gen/LevelGen.h"
#include "world/gen/LevelGenSettings.h"
#include "world/grass/GrassBender.h"
#include "world/grass/GrassCell.h"
#include "world/grass/GrassManager.h"
#include "world/grass/GrassMap.h"
#include "world/grass/GrassMapSaver.h"
#include "world/grass/GrassMaterialFactory.h"
#include "world/grass/GrassMeshGen.h"
#include "world/grass/GrassNoiseGen.h"
#include "world/grass/GrassParticles.h"
#include "world/grass/GrassRenderer.h"
#include "world/grass/IGrassCircleEraser.h"

#include <fmt/format.h>

#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>

namespace grass_bench {

using namespace game;

// Subscribers can attach to both streams, but nothing in this class executes the private commands
// behind them, so no travel or loading event is emitted.
class BenchLevel final : public IGcLevel {
public:
    engine::rx::Observable<int> OnTravel() const override { return _travel; }
    engine::rx::Observable<engine::rx::Unit> OnLoadingComplete() const override { return _done; }
    void SetProgress(float value) override { progress = value; }
    float progress = 0;

private:
    engine::rx::ReactiveCommand<int> _travel;
    engine::rx::ReactiveCommand<engine::rx::Unit> _done;
};

// GrassRig gives the saver both this manager and its profile, so the two must keep referring to
// one object. Saving and resetting do nothing, so changes to the profile stay in place.
class BenchProfileManager final : public IGameProfileManager {
public:
    std::shared_ptr<GameProfile> GetGameProfile() const override { return profile; }
    void Save(bool) override {}
    void ResetProfile() override {}
    std::shared_ptr<GameProfile> profile = std::make_shared<GameProfile>();
};

// Chunk keys and padded Base64 values, kept in memory.
class MemoryMapSaver final : public IMapSaver {
public:
    // The prefix already ends in an underscore and the format adds another, so chunk (3, 5) is
    // stored under "GrassChunk__3_5". Saving, loading and deleting all build their keys here,
    // which keeps them in step.
    static std::string Key(glm::ivec2 c) { return fmt::format("{0}_{1}_{2}", "GrassChunk_", c.x, c.y); }
    bool HasSave(glm::ivec2 c) const override { return store.count(Key(c)) != 0; }
    // Only the per-chunk calls hold data; the whole-map calls discard what they are given and
    // report a map of size 0 by 0.
    void SaveMap(const std::string&, int, int) override {}
    std::tuple<std::string, int, int> LoadMap() const override { return {"", 0, 0}; }
    void DeleteSave() override {}
    // Replaces any earlier value of the chunk. Base64 turns 3 bytes into 4 characters, so a
    // 4096-byte chunk takes 1366 groups, or 5464 characters, and that encoding is part of the cost
    // of a save.
    void SaveChunk(glm::ivec2 c, std::span<const std::uint8_t> value) override {
        store[Key(c)] = engine::Base64Encode(value);
    }
    // False means that the chunk was not stored or that its text did not decode. For a missing key
    // the decoder does not run, so value keeps its old content.
    bool TryLoadChunk(glm::ivec2 c, std::vector<std::uint8_t>& value) const override {
        auto it = store.find(Key(c));
        return it != store.end() && engine::Base64Decode(it->second, value);
    }
    // Covers x below w and y below h, so chunks outside that grid stay stored; erasing an absent
    // key does nothing.
    void DeleteAllGrassChunks(int w, int h) override {
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) store.erase(Key({x, y}));
    }
    std::map<std::string, std::string> store;
};

// A hand-moved eraser of a tool group (a RefTarget, as the map holds its erasers weakly).
class BenchEraser final : public IGrassCircleEraser, public engine::RefTarget {
public:
    explicit BenchEraser(const engine::Transform* parent) : _parent(parent) {}
    // Starts the new sweep where the last one ended, so successive moves leave no gap: an eraser
    // at (1, 2) moved to (3, 2) sweeps the segment between them. Call it once per erase pass,
    // since a second call drops the first segment.
    void MoveTo(glm::vec2 p, float r) { _data = game::EraseData{_data.CurrentPosition, p, r}; }
    // Puts both ends of the sweep on one point, so the eraser covers a single disc and not a
    // streak from its former position. Use it for the starting position.
    void Place(glm::vec2 p, float r) { _data = game::EraseData{p, p, r}; }
    glm::vec2 Center() const override { return _data.CurrentPosition; }
    float Radius() const override { return _data.Radius; }
    // Inside the class this method hides the type of the same name, which is why the type is
    // written with its namespace.
    const game::EraseData& EraseData() const override { return _data; }
    // Encloses the whole sweep in whichever direction it runs: from (1, 2) to (3, 2) with radius
    // 0.5 the box spans (0.5, 1.5) to (3.5, 2.5).
    GrassRect Bounds() const override {
        const glm::vec2 h(_data.Radius);
        return {glm::min(_data.PreviousPosition, _data.CurrentPosition) - h,
                glm::max(_data.PreviousPosition, _data.CurrentPosition) + h};
    }
    const engine::Transform* Parent() const override { return _parent; }
    void SetActive(bool) override {}
    void ResetCenters() override { _data.PreviousPosition = _data.CurrentPosition; }

private:
    const engine::Transform* _parent;
    game::EraseData _data;
};

// The designers' data and the blocks of the generated island with the most grass.
struct LargestIsland {
    std::shared_ptr<RootConfig> config;
    std::shared_ptr<LevelGenConfig> level;
    std::vector<GrassBlockData> blocks;
    std::string name;

    // The size comparison is strict, so the island listed first wins a tie. Throws when there is
    // no asset root or when no island yields a block, so a returned island has at least one.
    static LargestIsland Load() {
        engine::Assets assets(engine::Assets::FindRoot(engine::Assets::ExeDir()));
        if (assets.Root().empty()) throw std::runtime_error("no assets folder (set MOWLAND_ASSETS)");
        LargestIsland out;
        out.config = LoadRootConfig(assets.Root() / "config");
        for (const std::string& island : out.config->Scenes->Islands) {
            engine::RecordErrors errors;
            LevelGenSettings settings;
            // An island whose settings do not load is left out of the comparison and the search
            // goes on.
            if (!GenerationAssets::LoadLevelGenSettings(island, *out.config->Generation, settings, errors, assets))
                continue;
            auto level = std::make_shared<LevelGenConfig>(settings.Level);
            engine::Random random;
            LevelGen gen(level, out.config->Generation, out.config->GrassTypes, random);
            // Overrides must be set before Generate, the call that produces the blocks.
            gen.SetStyleOverride(settings.StyleOverride);
            if (!settings.SchemeOverride.empty())
                gen.SetSchemeOverride(*out.config->Generation->FindScheme(settings.SchemeOverride));
            gen.Generate();
            if (gen.GetGrassGen().Blocks().size() > out.blocks.size()) {
                // Copied, because the generator lives for only one pass of the loop.
                out.blocks = gen.GetGrassGen().Blocks();
                out.level = level;
                out.name = island;
            }
        }
        if (out.blocks.empty()) throw std::runtime_error("no island generated");
        return out;
    }
};

class LevelHolder final : public IHaveLevelGenConfig {
public:
    explicit LevelHolder(std::shared_ptr<game::LevelGenConfig> c) : _c(std::move(c)) {}
    // The reference points at the member, so it is valid only while the holder lives.
    const std::shared_ptr<game::LevelGenConfig>& LevelGenConfig() const override { return _c; }

private:
    std::shared_ptr<game::LevelGenConfig> _c;
};

// The island's grass in a scene of `app`: cells, manager, saver, map, bender, particles, renderer.
struct GrassRig {
    GrassRig(engine::Application& app, const LargestIsland& island) {
        // Counts rigs over the whole process, so a benchmark that builds one per iteration still
        // gets distinct scene names: GrassBench1, GrassBench2 and so on.
        static int made = 0;
        engine::Scene& scene = app.Scenes().CreateScene(fmt::format("GrassBench{}", ++made));
        app.Scenes().SetActiveScene(scene);
        engine::GameObject& cellsRoot = scene.CreateGameObject("GrassCells");
        std::vector<GrassCell*> cells;
        for (const GrassBlockData& b : island.blocks) {
            engine::GameObject& go = cellsRoot.CreateChild("GrassCell");
            // The block grid is flat, so its y becomes world z: block (4, 7) stands at (4, 0, 7).
            go.GetTransform().SetPosition({static_cast<float>(b.Pos.x), 0.0f, static_cast<float>(b.Pos.y)});
            GrassCell& cell = go.AddComponent<GrassCell>();
            cell.Type = b.Type;
            const auto type = island.config->GrassTypes->Types.find(b.Type);
            const MaterialName material = type != island.config->GrassTypes->Types.end() ? type->second.Material : "";
            cell.LODs = {GrassCellLod{material}, GrassCellLod{material}};
            cell.LODs[1].Enabled = !b.Lod0Only;
            // An inactive block still joins the list below, so the manager receives one cell per
            // block.
            if (!b.Active) go.SetActive(false);
            cells.push_back(&cell);
        }
        engine::GameObject& root = scene.CreateGameObject("Grass");
        manager = &root.AddComponent<GrassManager>();
        map = &root.AddComponent<GrassMap>();
        bender = &root.AddComponent<GrassBender>();
        particles = &root.AddComponent<GrassParticles>();
        renderer = &root.AddComponent<GrassRenderer>();
        tool = &scene.CreateGameObject("Tool").GetTransform();

        auto grassConfig = island.config->Grass;
        // These pointers share no ownership: they alias an empty shared_ptr, so releasing them
        // deletes nothing and the scene keeps its components. Their use count is 0, so a weak_ptr
        // made from one counts as expired at once.
        std::shared_ptr<IGrassManager> managerRef(std::shared_ptr<void>(), manager);
        std::shared_ptr<IGrassMap> mapRef(std::shared_ptr<void>(), map);
        std::shared_ptr<IGrassMaskView> maskRef(std::shared_ptr<void>(), map);
        meshGen = std::make_shared<GrassMeshGen>(grassConfig);
        noiseGen = std::make_shared<GrassNoiseGen>(grassConfig);
        // The first of two Construct calls. The material factory needs the manager, the noise and
        // the map, which are not ready yet, so the manager starts with a null factory and gets the
        // real one below.
        manager->Construct(cells, grassConfig, meshGen, nullptr);
        saver = std::make_shared<GrassMapSaver>(
            GrassMapSaver::Collaborators{managerRef, maskRef, level, island.config->MapSaver, profiles->profile,
                                         profiles, grassConfig, store, scheduler, nullptr});
        map->Construct(GrassMap::Collaborators{features, managerRef, grassConfig, level, saver,
                                               std::make_shared<LevelHolder>(island.level), profiles->profile});
        // The generators come before the manager that was given the mesh generator, and the saver
        // before the map that was given the saver.
        meshGen->Initialize();
        noiseGen->Initialize();
        manager->Initialize();
        saver->Initialize();
        map->Initialize();
        auto factory = std::make_shared<GrassMaterialFactory>(
            GrassMaterialFactory::Collaborators{managerRef, noiseGen, mapRef, grassConfig, island.config->GrassTypes});
        // Repeats the first call with the same cells and the factory added; SetupMaterials has to
        // wait for this.
        manager->Construct(manager->Cells(), grassConfig, meshGen, factory);
        manager->SetupMaterials();
        bender->Construct(features, grassConfig);
        particles->Construct(features, mapRef, island.config->GrassTypes);
        particles->Begin();
        renderer->Construct(
            GrassRenderer::Collaborators{std::shared_ptr<GrassManager>(std::shared_ptr<void>(), manager), meshGen,
                                         mapRef, grassConfig, features, bender, particles});
        renderer->Begin();
    }

    // Default member initializers run before the constructor body, so the body can hand these
    // objects out at once.
    std::shared_ptr<BenchLevel> level = std::make_shared<BenchLevel>();
    std::shared_ptr<BenchProfileManager> profiles = std::make_shared<BenchProfileManager>();
    std::shared_ptr<MemoryMapSaver> store = std::make_shared<MemoryMapSaver>();
    // The callback returns default frame times on each call, not those of the application.
    std::shared_ptr<engine::rx::FrameScheduler> scheduler =
        std::make_shared<engine::rx::FrameScheduler>([] { return engine::rx::FrameTimes{}; });
    std::shared_ptr<Features> features = [] {
        auto f = std::make_shared<Features>();
        f->Initialize();
        return f;
    }();
    std::shared_ptr<GrassMeshGen> meshGen;
    std::shared_ptr<GrassNoiseGen> noiseGen;
    std::shared_ptr<GrassMapSaver> saver;
    // Owned by the scene's objects and not by the rig, so these may be used only while the
    // application keeps that scene.
    GrassManager* manager = nullptr;
    GrassMap* map = nullptr;
    GrassBender* bender = nullptr;
    GrassParticles* particles = nullptr;
    GrassRenderer* renderer = nullptr;
    engine::Transform* tool = nullptr;
};

// Four saw discs side by side sweeping the island in lanes at full speed, one frame per Step.
struct LawnMowerPath {
    static constexpr float Speed = 7.0f;  // m/s
    static constexpr float Radius = 0.35f;
    // Less than a disc's 0.7 m width, so neighbours overlap by 0.1 m and leave no uncut strip.
    static constexpr float Spacing = 0.6f;
    RectInt area;
    float x = 0, y = 0;
    int dir = 1;
    bool done = false;

    explicit LawnMowerPath(RectInt a) : area(a), x(static_cast<float>(a.min.x)), y(static_cast<float>(a.min.y)) {}

    // At 60 steps a second each call moves the row about 0.117 m along x. Past an edge it turns
    // round, is clamped to that edge and shifts to the next lane.
    void Step(float dt, std::deque<BenchEraser>& discs) {
        x += dir * Speed * dt;
        if (x > area.max().x || x < area.min.x) {
            dir = -dir;
            x = glm::clamp(x, static_cast<float>(area.min.x), static_cast<float>(area.max().x));
            // Four discs shift by 2.4 m, which puts the first disc 0.6 m beyond the last one of
            // the old lane. On an area 10 m deep the fifth turn reaches 12 m and ends the path.
            y += Spacing * static_cast<float>(discs.size());
            if (y > area.max().y) done = true;
        }
        for (size_t i = 0; i < discs.size(); ++i) discs[i].MoveTo({x, y + Spacing * static_cast<float>(i)}, Radius);
    }
};

}  // namespace grass_bench
