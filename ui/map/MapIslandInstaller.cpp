/*
 * Fills a map tile's container with what its controller resolves. The tile's place in the
 * hierarchy gives the island number, which picks the saved level; a tile beyond the profile's
 * islands stops the installation with an error.
 */
#include "ui/map/MapIslandInstaller.h"

#include "core/profile/GameProfile.h"
#include "core/profile/LevelProfile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/DiError.h"
#include "ui/map/MapIslandController.h"
#include "ui/map/MapIslandView.h"

#include <fmt/format.h>

namespace game {

namespace {

int SiblingPosition(const engine::GameObject& object) {
    const engine::Transform* parent = object.GetTransform().Parent();
    if (!parent) return 0;
    const auto children = parent->Children();
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i] == &object.GetTransform()) return static_cast<int>(i);
    return 0;
}

}  // namespace

void MapIslandInstaller::InstallBindings(engine::di::Container& c) {
    engine::GameObject* tile = c.ContextObject();
    if (!tile) throw engine::di::DiError("MapIslandInstaller needs the tile's own object context");
    // The position counts every sibling, so another object placed before the tiles would shift
    // their island numbers. The third child has index 2 and becomes island 3.
    const int number = SiblingPosition(*tile) + 1;
    // The controller's resolver constructor asks for a plain int and expects this number.
    c.BindInstance(number);
    auto profile = c.Resolve<GameProfile>();
    // Entry 0 is never used for a tile, so 11 entries serve tiles 1 to 10 and an eleventh tile
    // throws.
    if (number >= static_cast<int>(profile->Levels.size()))
        throw engine::di::DiError(fmt::format("Map tile '{}' is island {}, but the profile holds {} islands",
                                              tile->Name(), number, profile->Levels.size() - 1));
    c.Bind<LevelProfile>().FromInstance(profile->Levels[static_cast<std::size_t>(number)]);
    c.BindInterfacesTo<MapIslandView>().FromComponentInHierarchy();
    c.BindInterfacesTo<MapIslandController>().AsSingle();
}

}  // namespace game
