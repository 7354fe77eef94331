#pragma once
// One island's grass assembled from the real saver and map over the fakes: the store and the
// profile can be shared between two islands to show a reload. Also the grass tests' hand-advanced
// frame scheduler and their grass record.

#include "tests/support/fakes/FakeEraser.h"
#include "tests/support/fakes/FakeGcLevel.h"
#include "tests/support/fakes/FakeGrassManager.h"
#include "tests/support/fakes/FakeMapSaver.h"
#include "tests/support/fakes/FakeProfileManager.h"
#include "tests/support/fakes/LevelGenHolder.h"

#include "core/config/GrassConfig.h"
#include "core/config/HayConfig.h"
#include "core/config/MapSaverConfig.h"
#include "core/features/Features.h"
#include "engine/platform/AppEvents.h"
#include "engine/rx/FrameScheduler.h"
#include "world/grass/GrassMap.h"
#include "world/grass/GrassMapSaver.h"

#include <memory>

namespace game::testing {

// A frame scheduler over a hand-advanced clock.
struct ManualScheduler {
    engine::rx::FrameTimes times;
    std::shared_ptr<engine::rx::FrameScheduler> scheduler =
        std::make_shared<engine::rx::FrameScheduler>([this] { return times; });
    void Advance(double seconds) {
        times.scaledTime += seconds;
        times.unscaledTime += seconds;
        times.realTime += seconds;
        ++times.frameCount;
        scheduler->Update();
    }
};

inline std::shared_ptr<GrassConfig> MakeGrassConfig(int density) {
    auto c = std::make_shared<GrassConfig>();
    c->LODs.push_back(GrassLOD{density, 0.05f});
    return c;
}

struct GrassTestIsland {
    // Every cell of `area` gets `type`; change cells before Start().
    GrassTestIsland(RectInt area, int density, std::shared_ptr<FakeMapSaver> store = nullptr,
                    std::shared_ptr<GameProfile> profile = nullptr, EGrass type = EGrass::Green)
        : store(store ? store : std::make_shared<FakeMapSaver>()),
          profile(profile ? profile : std::make_shared<GameProfile>()),
          profileManager(std::make_shared<FakeProfileManager>(this->profile)),
          grassConfig(MakeGrassConfig(density)),
          manager(std::make_shared<FakeGrassManager>(area, density)),
          levelGen(std::make_shared<LevelGenHolder>(std::vector<EGrass>{EGrass::Green, EGrass::Yellow})) {
        manager->cells.SetAll(type);
        saverConfig->SavingPeriod = 5;
        features->Initialize();
    }

    void Start() {
        // The saver reads the map only through its mask view, the map the saver only as its mask
        // source; the map is a component owned here.
        std::shared_ptr<IGrassMaskView> maskRef(std::shared_ptr<void>(), &map);
        saver = std::make_shared<GrassMapSaver>(GrassMapSaver::Collaborators{manager, maskRef, level, saverConfig,
                                                                             profile, profileManager, grassConfig,
                                                                             store, clock.scheduler, appEvents});
        map.Construct(
            GrassMap::Collaborators{features, manager, grassConfig, level, saver, levelGen, profile, hayConfig});
        saver->Initialize();
        map.Initialize();
    }

    // Cuts texel (x, y) alone through the map's frame pass; returns the texels cleared.
    int CutTexel(int x, int y) {
        FakeEraser eraser;
        const glm::vec2 p = map.TextureToWorld(x, y);
        eraser.Sweep(p, p + glm::vec2(0.001f, 0.0f), 0.01f);
        map.AddCircleEraser(eraser);
        const int cleared = map.EraseFrame();
        map.RemoveCircleEraser(eraser);
        return cleared;
    }

    bool Standing(int x, int y) const { return map.Texture().Get(x, y) > 128; }

    std::shared_ptr<FakeMapSaver> store;
    std::shared_ptr<GameProfile> profile;
    std::shared_ptr<FakeProfileManager> profileManager;
    std::shared_ptr<GrassConfig> grassConfig;
    std::shared_ptr<FakeGrassManager> manager;
    std::shared_ptr<LevelGenHolder> levelGen;
    std::shared_ptr<FakeGcLevel> level = std::make_shared<FakeGcLevel>();
    std::shared_ptr<MapSaverConfig> saverConfig = std::make_shared<MapSaverConfig>();
    std::shared_ptr<HayConfig> hayConfig;  // optional, as in the game
    std::shared_ptr<Features> features = std::make_shared<Features>();
    std::shared_ptr<engine::AppEvents> appEvents = std::make_shared<engine::AppEvents>();
    ManualScheduler clock;
    std::shared_ptr<GrassMapSaver> saver;
    GrassMap map;
};

}  // namespace game::testing
