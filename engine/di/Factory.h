#pragma once
// Makes objects that each get their own object context: Create(param) builds a new instance of the
// template (under the group object), installs it with the installer made from `param`, builds that
// context as a child of the factory's and returns its TProduct. Bind with
// `c.BindFactory<EmployeeFacade::Factory>(settings)` where the factory derives from Factory<...>.
// The product usually is a component: the returned pointer does not own it (see Resolver).

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/di/Container.h"
#include "engine/di/DiError.h"
#include "engine/di/ObjectContext.h"
#include "engine/di/PoolSettings.h"

#include <memory>
#include <utility>

namespace engine::di {

template <typename TProduct, typename Param>
class Factory {
public:
    Factory(Container& container, FactorySettings<Param> settings)
        : _container(container), _settings(std::move(settings)) {
        _builder = _settings.builder ? _settings.builder : _container.PrefabFor(_settings.prefab);
        if (GameObject* group = _container.GroupObject(_settings.groupName)) _group = Ref<GameObject>(group);
    }
    virtual ~Factory() = default;
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    std::shared_ptr<TProduct> Create(const Param& param) {
        Scene* scene = _container.GetScene();
        if (!scene) throw DiError("A factory needs a scene in context '" + _container.ContextName() + "'");
        GameObject& object = _builder(*scene);
        if (GameObject* group = _group.Get()) object.GetTransform().SetParent(&group->GetTransform(), false);
        auto* context = object.GetComponent<ObjectContext>();
        if (!context) context = &object.AddComponent<ObjectContext>();
        if (_settings.installer) context->AddInstaller(_settings.installer(param));
        context->Build(_container);
        return context->GetContainer().template Resolve<TProduct>();
    }

private:
    Container& _container;
    FactorySettings<Param> _settings;
    PrefabBuilder _builder;
    Ref<GameObject> _group;
};

}  // namespace engine::di
