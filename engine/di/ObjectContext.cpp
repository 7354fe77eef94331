/*
 * Gives a game object its own context, a child of the container passed to Build. Installers wait
 * in a list until then and are handed over in order.
 */
#include "engine/di/ObjectContext.h"

#include "engine/core/GameObject.h"

namespace engine::di {

ObjectContext::~ObjectContext() = default;

void ObjectContext::Build(Container& parent) {
    if (_context) throw DiError("Object context of '" + GetGameObject().Name() + "' is already built");
    // A parent "Main" and object "Hero" give "Main/Hero". The pointer is set before building, so a
    // failed build also blocks a second one.
    _context = std::make_unique<Context>(parent.ContextName() + "/" + GetGameObject().Name(), &parent);
    _context->SetApplication(parent.GetApplication());
    _context->SetHierarchy(nullptr, &GetGameObject());
    for (auto& installer : _installers) _context->AddInstaller(installer);
    _context->Build();
}

Container& ObjectContext::GetContainer() const {
    if (!_context) throw DiError("Object context of '" + GetGameObject().Name() + "' is not built");
    return _context->GetContainer();
}

void ObjectContext::OnDestroy() {
    if (_context) _context->Dispose();
}

}  // namespace engine::di
