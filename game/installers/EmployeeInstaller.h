#pragma once
// Object context of one employee made by the employee factory: its facade (given the start
// position), root-motion handler and animator, navigation agent and stacked backpack, and its
// demand, state machine and mover. Also builds the employee template (a farmhand in overalls
// with a hay compartment in front) and the platform's employee spawner at its point.

#include "engine/di/Installer.h"

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
class PrefabRegistry;
class Scene;
}  // namespace engine

namespace game {

struct EmployeeConfig;

class EmployeeInstaller final : public engine::di::Installer {
public:
    explicit EmployeeInstaller(glm::vec3 startPosition) : _startPosition(startPosition) {}
    void InstallBindings(engine::di::Container& c) override;

    // Under EmployeeConfig.Prefab ("Employee" when empty), unless a template is registered already.
    static void RegisterTemplate(engine::PrefabRegistry& prefabs, const EmployeeConfig& config);
    static engine::GameObject& BuildTemplate(engine::Scene& scene);
    // The platform's binding: the factory under "EmployeePool".
    static void BindPlatform(engine::di::Container& c, const EmployeeConfig& config);
    // The spawner on the farm, at the point of assets/scenes/employees.json.
    static void BuildSpawner(engine::GameObject& farm);

private:
    glm::vec3 _startPosition;
};

}  // namespace game
