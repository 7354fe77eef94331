/*
 * Publishes the parts of one loaded root configuration to the container, so that other classes can
 * ask for just the record they need. The bindings hand out the root's own instances rather than
 * building new ones, so users of a record see the same object.
 */
#include "game/installers/ConfigsInstaller.h"

#include "core/config/GenerationConfig.h"
#include "core/config/RootConfig.h"
#include "engine/di/Container.h"

#include <stdexcept>

namespace game {

ConfigsInstaller::ConfigsInstaller(std::shared_ptr<const RootConfig> root) : _root(std::move(root)) {
    // Checked at construction so that a missing root fails here, and InstallBindings can
    // dereference it without a test.
    if (!_root) throw std::invalid_argument("ConfigsInstaller needs the root configuration");
}

void ConfigsInstaller::InstallBindings(engine::di::Container& c) {
    const RootConfig& r = *_root;
    c.BindInstance(r.Hero);
    c.BindInstance(r.GrassTypes);
    c.BindInstance(r.Hay);
    c.BindInstance(r.Gameplay);
    c.BindInstance(r.SecondStarReward);
    c.BindInstance(r.Upgrades);
    c.BindInstance(r.Tutorial);
    c.BindInstance(r.Boosts);
    c.BindInstance(r.Trolley);
    c.BindInstance(r.Skins);
    c.BindInstance(r.Farm);
    c.BindInstance(r.Goods);
    c.BindInstance(r.Employee);
    c.BindInstance(r.UnloadBuilding);
    c.BindInstance(r.Generation);
    c.BindInstance(r.Grass);
    c.BindInstance(r.Destructibles);
    c.BindInstance(r.Taptic);
    c.BindInstance(r.Scenes);
    c.BindInstance(r.Materials);
    c.BindInstance(r.PreInit);
    c.BindInstance(r.Editor);
    c.BindInstance(r.Timings);
    c.BindInstance(r.Ads);
    c.BindInstance(r.FeatureFlags);
    c.BindInstance(r.Offers);
    // Bound by interface, so it has to be resolved as IIapConfig and not by the record's own
    // class.
    c.Bind<IIapConfig>().FromInstance(r.Iap);
    c.BindInstance(r.Record);
    c.BindInstance(r.Prefab);
    c.BindInstance(r.MapSaver);
    c.BindInstance(r.Ui);
    c.BindInstance(r.Links);
}

}  // namespace game
