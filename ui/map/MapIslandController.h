#pragma once
// One world-map tile: draws it from its island's saved level (the island number, the stars,
// whether it is locked or the one the hero is on) again whenever one of them changes, travels to
// its island on each press of its travel button, and scrolls the map to itself when it is the
// hero's island: at once (unless it is the world's first) and each time the map is shown.

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"

#include <memory>

namespace engine::di {
class Resolver;
}

namespace game {

class GameProfile;
class IGcLevel;
class IMapIslandView;
class IUiMapScreen;
class LevelProfile;

class MapIslandController final : public engine::di::IInitializable, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable, engine::rx::IDisposable>;

    explicit MapIslandController(engine::di::Resolver& resolver);
    // The level and the map screen may be null (a tile drawn on its own).
    MapIslandController(int islandNumber, std::shared_ptr<LevelProfile> level, std::shared_ptr<GameProfile> profile,
                        std::shared_ptr<IMapIslandView> view, std::shared_ptr<IGcLevel> gcLevel = nullptr,
                        std::shared_ptr<IUiMapScreen> screen = nullptr);

    void Initialize() override;
    void Dispose() override;

    int IslandNumber() const { return _islandNumber; }
    // The level number this tile travels to: its island in the current world.
    int TravelLevelNumber() const;

private:
    void Refresh();
    bool IsHere() const;
    void ScrollHere();

    int _islandNumber;
    std::shared_ptr<LevelProfile> _level;
    std::shared_ptr<GameProfile> _profile;
    std::shared_ptr<IMapIslandView> _view;
    std::shared_ptr<IGcLevel> _gcLevel;
    std::shared_ptr<IUiMapScreen> _screen;
    engine::rx::CompositeDisposable _subscriptions;
};

}  // namespace game
