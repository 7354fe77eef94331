#pragma once
// Named prefab builders: code that assembles a GameObject (and its children and components) in
// a scene. Configuration names the prefab it wants; instantiating an unknown name throws
// std::out_of_range naming it, since every name is checked when the data loads.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Scene;
class Transform;

using PrefabBuilder = std::function<GameObject&(Scene&)>;

class PrefabRegistry {
public:
    // Registering a name again replaces its builder (logged).
    void Register(std::string name, PrefabBuilder builder);
    bool Has(std::string_view name) const;
    std::vector<std::string> Names() const;

    // Builds the prefab in the scene; with a parent, it is parented there (keeping its local pose).
    GameObject& Instantiate(std::string_view name, Scene& scene) const;
    GameObject& Instantiate(std::string_view name, Transform& parent) const;

private:
    const PrefabBuilder& Builder(std::string_view name) const;

    std::map<std::string, PrefabBuilder, std::less<>> _builders;
};

}  // namespace engine
