#pragma once
// Draws one world-map tile from its island's saved level: the island number, the stars and
// whether it is locked or the one the hero is on, again whenever one of them changes.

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
class IMapIslandView;
class LevelProfile;

class MapIslandController final : public engine::di::IInitializable, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable, engine::rx::IDisposable>;

    explicit MapIslandController(engine::di::Resolver& resolver);
    MapIslandController(int islandNumber, std::shared_ptr<LevelProfile> level, std::shared_ptr<GameProfile> profile,
                        std::shared_ptr<IMapIslandView> view);

    void Initialize() override;
    void Dispose() override;

    int IslandNumber() const { return _islandNumber; }

private:
    void Refresh();

    int _islandNumber;
    std::shared_ptr<LevelProfile> _level;
    std::shared_ptr<GameProfile> _profile;
    std::shared_ptr<IMapIslandView> _view;
    engine::rx::CompositeDisposable _subscriptions;
};

}  // namespace game
