/*
 * Maps names to builder functions and runs them on demand: both Instantiate() overloads look the
 * name up through Builder(), which throws before anything is built if there is nothing to call.
 */
#include "engine/core/PrefabRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <stdexcept>

namespace engine {

void PrefabRegistry::Register(std::string name, PrefabBuilder builder) {
    if (_builders.count(name)) Log::Warning("Prefab '{}' registered again; the new builder replaces the old", name);
    _builders[std::move(name)] = std::move(builder);
}

bool PrefabRegistry::Has(std::string_view name) const {
    return _builders.find(name) != _builders.end();
}

// Sorted by name, since the map is ordered.
std::vector<std::string> PrefabRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(_builders.size());
    for (auto& [name, builder] : _builders) names.push_back(name);
    return names;
}

const PrefabBuilder& PrefabRegistry::Builder(std::string_view name) const {
    auto it = _builders.find(name);
    // An empty function counts as unknown too; calling it would throw an error that does not name
    // the prefab.
    if (it == _builders.end() || !it->second) throw std::out_of_range("Unknown prefab '" + std::string(name) + "'");
    return it->second;
}

GameObject& PrefabRegistry::Instantiate(std::string_view name, Scene& scene) const {
    return Builder(name)(scene);
}

GameObject& PrefabRegistry::Instantiate(std::string_view name, Transform& parent) const {
    // The builder finishes in the parent's scene before the object is attached, so its code does
    // not see the parent.
    GameObject& go = Builder(name)(parent.GetGameObject().GetScene());
    go.GetTransform().SetParent(&parent, false);
    return go;
}

}  // namespace engine
