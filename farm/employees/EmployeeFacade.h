#pragma once
// One employee, made by the employee factory at a start position: it stands there when made, and
// each frame it shows where its navigation agent walks, facing the way it goes (its animator
// runs in its root-motion handler).

#include "engine/core/Component.h"
#include "engine/di/Factory.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"

#include <glm/vec3.hpp>

#include <memory>

namespace engine {
class NavAgent;
}  // namespace engine

namespace game {

class IEmployeeFacade {
public:
    virtual ~IEmployeeFacade() = default;
};

class EmployeeFacade : public engine::Component, public engine::di::IInjectable, public IEmployeeFacade {
public:
    using Interfaces = engine::di::Interfaces<IEmployeeFacade>;

    // Platform factory: a new object context per employee, under "EmployeePool".
    class Factory : public engine::di::Factory<IEmployeeFacade, glm::vec3> {
    public:
        using engine::di::Factory<IEmployeeFacade, glm::vec3>::Factory;
    };

    void SetStartPosition(glm::vec3 position);
    glm::vec3 StartPosition() const { return _startPosition; }
    void Inject(engine::di::Resolver& resolver) override;

protected:
    void Update() override;

private:
    glm::vec3 _startPosition{0.0f};
    std::shared_ptr<engine::NavAgent> _agent;
};

}  // namespace game
