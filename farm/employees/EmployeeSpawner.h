#pragma once
// Makes the farm's employees: EmployeeCount of them when it starts and the difference after each
// purchase of that upgrade, employee k at the spawner's position + SpawnOffset x k. Employees are
// never removed.

#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"

#include <glm/vec3.hpp>

#include <functional>
#include <memory>

namespace game {

class IEmployeeFacade;
class IGcUpgrade;
struct FarmConfig;

class IEmployeeSpawner {
public:
    virtual ~IEmployeeSpawner() = default;
    // One employee at `position`, not counted.
    virtual void Spawn(glm::vec3 position) = 0;
};

class EmployeeSpawner : public engine::Component, public engine::di::IInjectable, public IEmployeeSpawner {
public:
    using Interfaces = engine::di::Interfaces<IEmployeeSpawner>;
    using Factory = std::function<IEmployeeFacade*(glm::vec3)>;

    void Inject(engine::di::Resolver& resolver) override;
    void Construct(Factory factory, std::shared_ptr<IGcUpgrade> upgrade, std::shared_ptr<const FarmConfig> config);

    void Spawn(glm::vec3 position) override;
    int Count() const { return _count; }

protected:
    void Start() override;
    void OnDestroy() override { _subscriptions.Dispose(); }

private:
    void SpawnUpTo(int count);

    Factory _factory;
    std::shared_ptr<IGcUpgrade> _upgrade;
    std::shared_ptr<const FarmConfig> _config;
    int _count = 0;
    engine::rx::CompositeDisposable _subscriptions;
};

}  // namespace game
